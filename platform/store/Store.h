#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace frock {

class StoreFile;  // the open SQLite file; only Store.cpp knows it

// The few integers the game keeps between runs, in one SQLite file. Every value is also
// held in memory: reads never wait for the disk, and when the file cannot be used or a
// write fails the run still sees one consistent set of values.
//
// Safe to use from any thread. `log` and the write hook are called from the thread that
// made the call, outside the store's lock, so they may use the store themselves.
class Store {
  public:
    using LogFn = std::function<void(const std::string&)>;
    using WriteFn = std::function<void(const std::string& key, int value)>;

    // Opens (creating folders and file as needed) the store at `file`. A file that cannot
    // be opened or is damaged is renamed to "<name>.corrupt-<N>" (with its -wal, -shm and
    // -journal files) and replaced by an empty store; when no file can be used at all, the
    // store runs in memory for this run. Either way `log` gets one line naming the file
    // and the reason.
    Store(std::filesystem::path file, LogFn log);
    ~Store();  // closes the database
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Durable when it returns. A write the file refuses is logged and the value is kept in
    // memory, so later reads in this run still see it.
    void setInt(const std::string& key, int value);
    int getInt(const std::string& key) const;  // a missing key reads 0
    bool hasKey(const std::string& key) const;
    // Called after every write that reached the store: the file, or memory when the store
    // runs without one. Not called for a write the file refused.
    void setWriteHook(WriteFn fn);
    // Idempotent. Values read or written so far stay readable and later writes are kept in
    // memory; the first write after closing logs that it will not reach the file.
    void close();
    const std::filesystem::path& file() const;

  private:
    void open();

    const std::filesystem::path file_;
    // Log lines name the file by its full path, so whoever reads them can find it.
    const std::string name_;
    const LogFn log_;
    mutable std::mutex mutex_;
    std::map<std::string, int, std::less<>> values_;
    std::unique_ptr<StoreFile> db_;  // null while running in memory
    WriteFn hook_;
    bool closed_ = false;
    bool closedWriteLogged_ = false;
};

}  // namespace frock
