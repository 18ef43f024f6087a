#include "platform/store/StoreMove.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace frock::store {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 3> kCompanionSuffixes{"-wal", "-shm", "-journal"};

bool anythingAt(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void removeWithCompanions(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : kCompanionSuffixes) fs::remove(fs::path(file) += suffix, ec);
}

std::string systemError() {
    return std::error_code(errno, std::generic_category()).message();
}

// A read-only URI for `path`; `unchanging` also tells SQLite that nobody
// writes it, so it needs no -shm file where it may not make one.
std::string readOnlyUri(const fs::path& path, bool unchanging) {
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + (unchanging ? "?mode=ro&immutable=1" : "?mode=ro");
}

struct Database {
    sqlite3* db = nullptr;
    ~Database() { sqlite3_close(db); }
    std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

// Opens `from` for reading and checks that it reads; the reason when it will not.
std::optional<std::string> openToRead(const fs::path& from, Database& source) {
    std::string why;
    for (const bool unchanging : {false, true}) {
        sqlite3_close(source.db);
        source.db = nullptr;
        const int rc = sqlite3_open_v2(readOnlyUri(from, unchanging).c_str(), &source.db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK && sqlite3_exec(source.db, "SELECT count(*) FROM sqlite_master",
                                            nullptr, nullptr, nullptr) == SQLITE_OK)
            return std::nullopt;
        why = source.error();
    }
    return why;
}

// Copies the database into `temp` and makes it durable there; the reason when it fails.
std::optional<std::string> copyInto(sqlite3* source, const fs::path& temp) {
    {
        Database copy;
        if (sqlite3_open_v2(temp.c_str(), &copy.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            return copy.error();
        sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", source, "main");
        if (!backup) return copy.error();
        const int stepped = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE) return copy.error();
        // One self-contained file: the store turns its log on again when it opens it.
        if (sqlite3_exec(copy.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            return copy.error();
    }
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return systemError();
    const bool synced = ::fsync(fd) == 0;
    const std::string why = synced ? "" : systemError();
    ::close(fd);
    if (!synced) return why;
    return std::nullopt;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

MoveLock::MoveLock(const fs::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

MoveLock::~MoveLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

Moved moveStoreOnce(const fs::path& from, const fs::path& to) {
    Moved result;
    if (from == to || anythingAt(to) || !anythingAt(from)) return result;
    const auto failed = [&](const std::string& why) {
        result.problem = "the settings in " + from.string() + " could not be moved to " +
                         to.string() + " (" + why + "); they are left where they were";
        return result;
    };
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (ec)
        return failed("cannot create the folder " + to.parent_path().string() + ": " +
                      ec.message());
    const MoveLock lock(to.parent_path());
    if (!lock.held())
        return failed("cannot lock " + to.parent_path().string() + ": " + systemError());
    // Another game may have moved it while this one waited.
    if (anythingAt(to)) return result;
    Database source;
    if (auto why = openToRead(from, source)) return failed(*why);
    // A move killed part way left this; it never became the store.
    const fs::path temp = fs::path(to) += ".moving";
    removeWithCompanions(temp);
    if (auto why = copyInto(source.db, temp)) {
        removeWithCompanions(temp);
        return failed(*why);
    }
    fs::rename(temp, to, ec);
    if (ec) {
        removeWithCompanions(temp);
        return failed(ec.message());
    }
    syncFolder(to.parent_path());
    result.moved = true;
    sqlite3_close(source.db);
    source.db = nullptr;
    removeWithCompanions(from);
    fs::remove(from.parent_path(), ec);  // only when nothing else is in it
    return result;
}

}  // namespace frock::store
