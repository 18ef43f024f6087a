#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace frock {

namespace store {
class StoreWriter;  // writes the SQLite file on a thread of its own; only the store knows it
}

// The few integers the game keeps between runs, in one SQLite file that other copies of the
// game may share. Every value is also held in memory: reads never wait for the disk, writes
// are read back at once and reach the file on the store's own thread, in order, so no
// caller waits for the disk or for another program's lock. When the file cannot be used,
// cannot be written or refuses a write, the run still sees one consistent set of values.
//
// Safe to use from any thread. `log` and the write hook are called from a thread that calls
// the store, outside the store's lock, so they may use the store themselves.
class Store {
  public:
    using LogFn = std::function<void(const std::string&)>;
    using WriteFn = std::function<void(const std::string& key, int value)>;

    // Opens (creating folders and file as needed) the store at `file`. A file that cannot be
    // opened or is damaged is renamed to "<name>.corrupt-<N>" (with its -wal, -shm and
    // -journal files) and replaced by an empty store. A file that cannot be written (a
    // read-only medium, another user's folder) is still read, and this run's changes stay
    // in memory; when no file can be used at all, the store runs in memory for this run.
    // Each time `log` gets one line naming the file and the reason.
    Store(std::filesystem::path file, LogFn log);
    ~Store();  // close()
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Returns at once. A write that the file refuses is logged (see passOnNews) and the
    // value is kept in memory, so later reads in this run still see it.
    void setInt(const std::string& key, int value);
    int getInt(const std::string& key) const;  // a missing key reads 0
    bool hasKey(const std::string& key) const;
    // Returns once every write made before it is on disk or refused: for a caller that must
    // know a value will outlive the program.
    void flush();
    // Logs what the store's thread found to say since the last call: a write the file
    // refused, say. setInt, flush and close do it too; the engine calls it every frame.
    void passOnNews();
    // Called on the thread that called setInt after every write, once reads see the value,
    // whatever the file later makes of it.
    void setWriteHook(WriteFn fn);
    // Idempotent. Waits for the writes made so far (another program's lock only a short
    // while), then closes the database. Values read or written so far stay readable and later
    // writes are kept in memory; the first write after closing logs that it will not reach
    // the file.
    void close();
    const std::filesystem::path& file() const;
    // Whether what is set now reaches the file, for the next start: false
    // when the store runs in memory, its file cannot be written or has
    // refused a write (found on the store's thread, so a moment after the
    // write), or it is closed.
    bool keepsAcrossStarts() const;

  private:
    const std::filesystem::path file_;
    // Log lines name the file by its full path, so whoever reads them can find it.
    const std::string name_;
    const LogFn log_;
    mutable std::mutex mutex_;
    std::map<std::string, int, std::less<>> values_;
    std::shared_ptr<store::StoreWriter> writer_;  // null while changes stay in memory
    WriteFn hook_;
    bool closed_ = false;
    bool closedWriteLogged_ = false;
};

}  // namespace frock
