#include "platform/store/Store.h"

#include <sqlite3.h>

#include <array>
#include <climits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace frock {

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, int, std::less<>>;

// Long enough to ride out another copy of the game finishing a write, short enough that a
// lock someone forgot to release does not freeze the screen.
constexpr int kBusyTimeoutMs = 500;

// SQLite keeps part of a database in these files beside it. They belong to the main file
// they sit next to: left behind, they would be replayed into (or wiped by) a fresh store.
constexpr std::array<const char*, 3> kCompanionSuffixes{"-wal", "-shm", "-journal"};

constexpr const char* kMemoryOnly = "keeping values in memory for this run only";

struct Failure {
    int code;  // SQLite's result code; SQLITE_CORRUPT for damage found by our own checks
    std::string reason;
};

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

// SQLite reads some names (":memory:", "file:...") as instructions; a full path never is.
fs::path fullPath(const fs::path& file) {
    std::error_code ec;
    fs::path full = fs::absolute(file, ec);
    return ec ? file : full;
}

}  // namespace

class StoreFile {
  public:
    explicit StoreFile(sqlite3* db) : db_(db) {}
    ~StoreFile() {
        sqlite3_finalize(upsert_);
        sqlite3_close_v2(db_);
    }
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // A file that failed its checks must keep the bytes it had, so closing it must not fold
    // its write-ahead log into it.
    void closeUntouched() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

    std::optional<Failure> prepareForWriting() {
        // WAL rather than DELETE: with synchronous=FULL, WAL syncs the log at every commit,
        // so a value is on disk when setInt returns. In DELETE mode the commit is the
        // journal's removal, which FULL does not sync to the folder; a power cut right
        // after could still undo the write.
        for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kCreatePrefs})
            if (auto failure = run(db_, sql)) return failure;
        if (sqlite3_prepare_v3(db_,
                               "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK)
            return lastError(db_);
        return std::nullopt;
    }

    // The reason the file refused the write, or nothing once it is on disk.
    std::optional<std::string> write(const std::string& key, int value) {
        sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_int(upsert_, 2, value);
        std::optional<std::string> refusal;
        if (sqlite3_step(upsert_) != SQLITE_DONE) refusal = sqlite3_errmsg(db_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        return refusal;
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
};

namespace {

struct Opening {
    std::unique_ptr<StoreFile> file;  // set once the file is ready for writing
    Values values;
    bool readable = false;  // the file passed its checks and `values` holds its contents
    Failure failure{SQLITE_OK, ""};
};

// Everything up to `readable` only reads, so a damaged file is left as it was found.
Opening openFile(const fs::path& path) {
    Opening result;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(
        path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        nullptr);
    auto file = std::make_unique<StoreFile>(raw);
    if (rc != SQLITE_OK) {
        result.failure = raw ? lastError(raw) : Failure{rc, sqlite3_errstr(rc)};
        return result;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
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
    if (auto refusal = file->prepareForWriting()) {
        result.failure = *refusal;
        return result;
    }
    result.file = std::move(file);
    return result;
}

// Only a broken file is worth moving aside. A lock held by someone else, a full disk, a
// read-only medium or a file this user may not open say nothing against the file, so it
// stays where it is with its values.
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

bool anythingAt(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(fs::path path, const std::string& suffix) {
    return path += suffix;
}

// The first "<name>.corrupt-<N>" that neither it nor a companion of it occupies, so an
// earlier rescue is never overwritten.
fs::path freeAsideName(const fs::path& file) {
    for (unsigned long n = 1;; ++n) {
        const fs::path candidate = withSuffix(file, ".corrupt-" + std::to_string(n));
        bool taken = anythingAt(candidate);
        for (const char* suffix : kCompanionSuffixes)
            taken = taken || anythingAt(withSuffix(candidate, suffix));
        if (!taken) return candidate;
    }
}

// Moves the file and its companions to `aside`; returns what went wrong, if anything.
std::optional<std::string> moveAside(const fs::path& file, const fs::path& aside) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) return "could not move it to " + aside.string() + ": " + ec.message();
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        if (!anythingAt(companion)) continue;
        fs::rename(companion, withSuffix(aside, suffix), ec);
        if (ec)
            return "moved it to " + aside.string() + " but could not move " + companion.string() +
                   ": " + ec.message();
    }
    return std::nullopt;
}

// Why no database file can live at `path` at all, or nothing when one may.
std::optional<std::string> unusablePath(const fs::path& path) {
    if (!path.has_filename()) return "the path names no file";
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return "cannot create the folder " + path.parent_path().string() + ": " + ec.message();
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) return "it is a folder, not a file";
    if (fs::exists(status) && !fs::is_regular_file(status)) return "it is not a regular file";
    return std::nullopt;
}

}  // namespace

Store::Store(fs::path file, LogFn log)
    : file_(std::move(file)),
      name_("store " + fullPath(file_).string()),
      log_(log ? std::move(log) : LogFn([](const std::string&) {})) {
    open();
}

Store::~Store() {
    close();
}

void Store::open() {
    const fs::path path = fullPath(file_);
    if (auto why = unusablePath(path)) {
        log_(name_ + " cannot be used (" + *why + "); " + kMemoryOnly);
        return;
    }
    Opening first = openFile(path);
    if (first.file) {
        db_ = std::move(first.file);
        values_ = std::move(first.values);
        return;
    }
    if (first.readable || !fileIsAtFault(first.failure.code) || !anythingAt(path)) {
        values_ = std::move(first.values);
        log_(name_ + " cannot be used (" + first.failure.reason + "); " + kMemoryOnly);
        return;
    }
    const fs::path aside = freeAsideName(path);
    if (auto why = moveAside(path, aside)) {
        log_(name_ + " is unusable (" + first.failure.reason + ") and " + *why + "; " +
             kMemoryOnly);
        return;
    }
    Opening fresh = openFile(path);
    if (!fresh.file) {
        log_(name_ + " is unusable (" + first.failure.reason + "); moved it to " + aside.string() +
             " but could not start an empty store (" + fresh.failure.reason + "); " + kMemoryOnly);
        return;
    }
    db_ = std::move(fresh.file);
    log_(name_ + " is unusable (" + first.failure.reason + "); moved it to " + aside.string() +
         " and started an empty store");
}

void Store::setInt(const std::string& key, int value) {
    std::optional<std::string> complaint;
    WriteFn hook;
    {
        std::lock_guard lock(mutex_);
        values_[key] = value;
        bool stored = true;
        if (db_) {
            if (auto refusal = db_->write(key, value)) {
                stored = false;
                complaint = name_ + " could not save \"" + key + "\" = " + std::to_string(value) +
                            " (" + *refusal + "); the value is kept in memory for this run only";
            }
        } else if (closed_ && !closedWriteLogged_) {
            closedWriteLogged_ = true;
            complaint = name_ + " is closed; \"" + key +
                        "\" and later writes are kept in memory for this run only";
        }
        if (stored) hook = hook_;
    }
    if (complaint) log_(*complaint);
    if (hook) hook(key, value);
}

int Store::getInt(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

bool Store::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

void Store::setWriteHook(WriteFn fn) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(fn);
}

void Store::close() {
    std::lock_guard lock(mutex_);
    db_.reset();
    closed_ = true;
}

const fs::path& Store::file() const {
    return file_;
}

}  // namespace frock
