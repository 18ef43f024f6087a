#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace frock::store {

// Holds the move lock of the folder a store moves into, for as long as it
// lives: a second game starting at the same moment waits here until the
// first has moved the store (or found it moved). The lock is the kernel's
// (flock on the folder itself), so a game killed mid-move leaves none behind.
class MoveLock {
  public:
    explicit MoveLock(const std::filesystem::path& folder);
    ~MoveLock();
    MoveLock(const MoveLock&) = delete;
    MoveLock& operator=(const MoveLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

struct Moved {
    bool moved = false;                  // the values now live at the new place
    std::optional<std::string> problem;  // one line: why they could not be moved
};

// Brings the store at `from` (where an earlier version kept it) to `to`, once:
// nothing happens when `to` already exists or `from` does not. The values are
// copied through SQLite's backup (the write-ahead log included) into a file
// beside `to`, which is synced and then renamed to `to`, so `to` is either
// absent or whole. Only then is `from` removed; one that cannot be removed (a
// read-only folder) stays as it is. A `from` that cannot be read is left too.
Moved moveStoreOnce(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace frock::store
