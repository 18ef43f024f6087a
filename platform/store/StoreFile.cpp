#include "platform/store/StoreFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <system_error>
#include <thread>
#include <utility>

namespace frock::store {

namespace fs = std::filesystem;

namespace {

// Reading the file at the start waits this long for another program's lock: long enough to
// ride out another copy of the game finishing a write, short enough that a lock someone
// forgot to release does not hold up the start. Writing waits for as long as it takes.
constexpr int kOpenBusyTimeoutMs = 500;

// A complaint about one row, or nothing when the row is fine.
using RowCheck = std::function<std::optional<std::string>(sqlite3_stmt*)>;

Failure lastError(sqlite3* db) {
    return {sqlite3_errcode(db), sqlite3_errmsg(db)};
}

std::optional<Failure> eachRow(sqlite3* db, const char* sql, const RowCheck& check) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return lastError(db);
    std::optional<Failure> failure;
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            failure = lastError(db);
            break;
        }
        if (auto complaint = check(statement)) {
            failure = Failure{SQLITE_CORRUPT, *complaint};
            break;
        }
    }
    sqlite3_finalize(statement);
    return failure;
}

std::optional<Failure> run(sqlite3* db, const char* sql) {
    return eachRow(db, sql, [](sqlite3_stmt*) { return std::nullopt; });
}

std::string textColumn(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// The full check, not quick_check: only it finds a key the index has lost, and
// writing past such an index leaves two rows for one key. The file holds a few
// rows, so the full check costs nothing.
std::optional<Failure> integrityCheck(sqlite3* db) {
    std::vector<std::string> findings;
    if (auto failure = eachRow(db, "PRAGMA integrity_check", [&](sqlite3_stmt* row) {
            findings.push_back(textColumn(row, 0));
            return std::nullopt;
        }))
        return failure;
    if (findings.size() == 1 && findings.front() == "ok") return std::nullopt;
    return Failure{SQLITE_CORRUPT,
                   "failed its integrity check: " + (findings.empty() ? "" : findings.front())};
}

struct Column {
    std::string name;
    std::string type;
    int notNull;
    int primaryKey;
    bool operator==(const Column&) const = default;
};

// Anything other than the table this code creates was written by something else, and
// reading it as ours could hand the game values that were never its own.
const std::vector<Column> kPrefsColumns{{"key", "TEXT", 1, 1}, {"value", "INTEGER", 1, 0}};
constexpr const char* kCreatePrefs =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL)";

std::optional<Failure> checkShape(sqlite3* db, bool& exists) {
    std::vector<Column> columns;
    if (auto failure = eachRow(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) {
            columns.push_back({textColumn(row, 1), textColumn(row, 2), sqlite3_column_int(row, 3),
                               sqlite3_column_int(row, 5)});
            return std::nullopt;
        }))
        return failure;
    exists = !columns.empty();
    if (!exists || columns == kPrefsColumns) return std::nullopt;
    return Failure{SQLITE_CORRUPT, "its prefs table has the wrong shape"};
}

std::optional<Failure> readValues(sqlite3* db, Values& values) {
    return eachRow(db, "SELECT key, value FROM prefs", [&](sqlite3_stmt* row) {
        // Types first: reading a column as text or number converts it in place.
        const bool textKey = sqlite3_column_type(row, 0) == SQLITE_TEXT;
        const bool integerValue = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
        std::string key = textColumn(row, 0);
        const sqlite3_int64 value = sqlite3_column_int64(row, 1);
        if (!textKey) return std::optional<std::string>("it holds a key that is not text");
        if (!integerValue || value < INT_MIN || value > INT_MAX)
            return std::optional<std::string>("the value stored for \"" + key + "\" is not an int");
        if (!values.emplace(key, static_cast<int>(value)).second)
            return std::optional<std::string>("it holds \"" + key + "\" twice");
        return std::optional<std::string>();
    });
}

bool anythingAt(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// How far the file may be trusted to be written. Reading only, SQLite still needs the
// folder for its -shm file, unless told that nothing will change the file while it is open:
// true of a read-only medium, and harmless elsewhere since the values are read once.
enum class Access { ReadWrite, ReadOnly, Unchanging };

// The file as a URI for SQLite's read-only modes: every byte outside the plainest few is
// escaped, so no name is read as a query or a fragment.
std::string uriFor(const fs::path& path, Access access) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == '_';
        if (plain) {
            uri += c;
            continue;
        }
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
        uri += escaped;
    }
    return uri + (access == Access::Unchanging ? "?mode=ro&immutable=1" : "?mode=ro");
}

Opening readAt(const fs::path& path, Access access) {
    Opening result;
    sqlite3* raw = nullptr;
    const bool writing = access == Access::ReadWrite;
    const std::string name = writing ? path.string() : uriFor(path, access);
    const int rc = sqlite3_open_v2(name.c_str(), &raw,
                                   (writing ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                            : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) |
                                       SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    auto file = std::make_unique<StoreFile>(raw);
    if (rc != SQLITE_OK) {
        result.failure = raw ? lastError(raw) : Failure{rc, sqlite3_errstr(rc)};
        return result;
    }
    sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
    bool hasPrefs = false;
    std::optional<Failure> failure = integrityCheck(raw);
    if (!failure) failure = checkShape(raw, hasPrefs);
    if (!failure && hasPrefs) failure = readValues(raw, result.values);
    if (failure) {
        result.values.clear();
        file->closeUntouched();
        result.failure = *failure;
        return result;
    }
    result.readable = true;
    result.file = std::move(file);
    return result;
}

// What keeps the file at `path`, or the folder it is in, from being written; `otherwise`
// when the system names nothing.
std::string whyNotWritable(const fs::path& path, const std::string& otherwise) {
    const auto refusal = [](const fs::path& p) -> std::optional<std::string> {
        if (::access(p.c_str(), W_OK) == 0 || errno == ENOENT) return std::nullopt;
        return std::error_code(errno, std::generic_category()).message();
    };
    if (auto why = refusal(path)) return "the file cannot be written: " + *why;
    if (auto why = refusal(path.parent_path()))
        return "its folder " + path.parent_path().string() + " cannot be written: " + *why;
    return otherwise;
}

}  // namespace

bool Failure::lockedOut() const {
    return (code & 0xff) == SQLITE_BUSY;
}

StoreFile::StoreFile(sqlite3* db) : db_(db) {}

StoreFile::~StoreFile() {
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

void StoreFile::closeUntouched() {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void StoreFile::waitForLocks(std::function<bool()> giveUp) {
    giveUp_ = std::move(giveUp);
    sqlite3_busy_handler(db_, &StoreFile::onBusy, this);
}

int StoreFile::onBusy(void* self, int tries) {
    const auto* file = static_cast<StoreFile*>(self);
    if (file->giveUp_ && file->giveUp_()) return 0;
    // Short naps: with several games waiting, whoever looks first gets the lock next.
    std::this_thread::sleep_for(std::chrono::milliseconds(tries < 20 ? 1 : 5));
    return 1;
}

// SQLite answers "busy" without asking onBusy in a few cases (another program recovering
// the log, say): those writes are tried again too, after a nap.
bool StoreFile::keepWaiting(const std::optional<Failure>& failure) {
    if (!failure || !failure->lockedOut() || !giveUp_ || giveUp_()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

std::optional<Failure> StoreFile::prepareForWriting() {
    for (;;) {
        std::optional<Failure> failure;
        // WAL rather than DELETE: with synchronous=FULL, WAL syncs the log at every commit,
        // so a value is on disk when its write returns. In DELETE mode the commit is the
        // journal's removal, which FULL does not sync to the folder; a power cut right
        // after could still undo the write. WAL also lets other games read while one writes.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kCreatePrefs})
            if ((failure = run(db_, sql))) break;
        if (!failure) {
            sqlite3_finalize(upsert_);
            upsert_ = nullptr;
            if (sqlite3_prepare_v3(db_,
                                   "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                   -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK)
                failure = lastError(db_);
        }
        if (!keepWaiting(failure)) return failure;
    }
}

std::optional<Failure> StoreFile::write(const std::vector<Write>& writes) {
    for (;;) {
        std::optional<Failure> failure = tryWrite(writes);
        if (!keepWaiting(failure)) return failure;
    }
}

// IMMEDIATE takes the write lock before anything is read, so a wait for another program
// happens here, where onBusy is asked, and never midway through.
std::optional<Failure> StoreFile::tryWrite(const std::vector<Write>& writes) {
    if (auto failure = run(db_, "BEGIN IMMEDIATE")) return failure;
    std::optional<Failure> failure;
    for (const Write& w : writes) {
        sqlite3_bind_text64(upsert_, 1, w.key.data(), w.key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_int(upsert_, 2, w.value);
        if (sqlite3_step(upsert_) != SQLITE_DONE) failure = lastError(db_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (failure) break;
    }
    if (!failure) failure = run(db_, "COMMIT");
    if (failure && !sqlite3_get_autocommit(db_)) run(db_, "ROLLBACK");
    return failure;
}

Opening openFile(const fs::path& path) {
    Opening result = readAt(path, Access::ReadWrite);
    if (result.readable) {
        // SQLite quietly opens a file it may not write for reading only; a folder that may
        // not be written has no room for the write-ahead log.
        const bool readOnly = sqlite3_db_readonly(result.file->db(), "main") == 1 ||
                              ::access(path.parent_path().c_str(), W_OK) != 0;
        if (readOnly) {
            result.notWritable = whyNotWritable(path, "SQLite opened it for reading only");
            // A store this run does not write is left as it was, log and all.
            result.file->closeUntouched();
            result.file.reset();
        }
        return result;
    }
    const int code = result.failure.code & 0xff;
    if (fileIsAtFault(code) || code == SQLITE_BUSY) return result;
    if (!anythingAt(path)) {
        result.failure.reason = whyNotWritable(path, result.failure.reason);
        return result;
    }
    for (const Access access : {Access::ReadOnly, Access::Unchanging}) {
        Opening reading = readAt(path, access);
        // Damage seen without SQLite's locks may be another program's write half done.
        if (access == Access::ReadOnly && fileIsAtFault(reading.failure.code)) return reading;
        if (!reading.readable) continue;
        reading.file.reset();
        reading.notWritable = whyNotWritable(path, result.failure.reason);
        const fs::path log = fs::path(path) += "-wal";
        std::error_code ec;
        if (access == Access::Unchanging && fs::file_size(log, ec) > 0 && !ec)
            *reading.notWritable += "; the changes left in " + log.string() + " cannot be read";
        return reading;
    }
    return result;
}

bool fileIsAtFault(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

}  // namespace frock::store
