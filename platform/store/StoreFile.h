#pragma once

// The store's SQLite file: finding out what it holds, for writing or, where it
// cannot be written, for reading only; and writing to it. Only the store uses it.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace frock::store {

using Values = std::map<std::string, int, std::less<>>;

struct Failure {
    int code;  // SQLite's result code; SQLITE_CORRUPT for damage found by our own checks
    std::string reason;
    bool lockedOut() const;  // another program holds the file
};

struct Write {
    std::string key;
    int value;
};

class StoreFile {
  public:
    explicit StoreFile(sqlite3* db);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // A file that failed its checks must keep the bytes it had, so closing it must not fold
    // its write-ahead log into it.
    void closeUntouched();

    // From here on the file waits for other programs' locks for as long as they are held,
    // until `giveUp` says otherwise; until then it waits half a second, as it did to be read.
    void waitForLocks(std::function<bool()> giveUp);

    // Makes the file ready for write(); the reason it cannot be, or nothing.
    std::optional<Failure> prepareForWriting();

    // Writes `writes` in order in one transaction: all of them are on disk when it returns
    // nothing, none of them when it returns the reason the file refused.
    std::optional<Failure> write(const std::vector<Write>& writes);

    sqlite3* db() const { return db_; }

  private:
    static int onBusy(void* self, int tries);
    std::optional<Failure> tryWrite(const std::vector<Write>& writes);
    bool keepWaiting(const std::optional<Failure>& failure);

    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    std::function<bool()> giveUp_;
};

struct Opening {
    // Set once the file's values are read and it may be written: hand it to a writer, which
    // calls prepareForWriting() first.
    std::unique_ptr<StoreFile> file;
    Values values;
    bool readable = false;  // the file passed its checks and `values` holds its contents
    // Why a readable file cannot be written; the values are still good.
    std::optional<std::string> notWritable;
    Failure failure{0, ""};  // why it is not readable
};

// Reads the file at `path` (a full path), creating it where it is missing. Everything here
// only reads, so a damaged file is left as it was found; and a file that cannot be written
// (a read-only medium, a folder or file this user may not write) is still read.
Opening openFile(const std::filesystem::path& path);

// Only a broken file is worth moving aside. A lock held by someone else, a full disk, a
// read-only medium or a file this user may not open say nothing against the file.
bool fileIsAtFault(int code);

}  // namespace frock::store
