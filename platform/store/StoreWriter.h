#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/StoreFile.h"

namespace frock::store {

// Writes the store's file on a thread of its own, in the order the writes were added, so no
// caller waits for the disk or for another program's lock. While the file is healthy no
// write is dropped: one that finds the file locked waits until it is free.
class StoreWriter {
  public:
    // `name` starts the lines it has to say.
    StoreWriter(std::unique_ptr<StoreFile> file, std::string name);
    ~StoreWriter();  // finish()
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    void add(Write write);  // only before finish()
    // Returns once every write added before it is on disk or refused. A caller that waits
    // anyway writes what is queued itself when the store's thread is not at it, which spares
    // it two hand-overs between threads.
    void flush();
    // What went wrong since last asked, a line each, for the log: writes the file refused,
    // or the file turning out not to be writable.
    std::vector<std::string> takeNews();
    // The file turned out not to be writable, or refused a write: what is
    // set from then on may not outlive the run.
    bool lostWrites() const { return lost_; }
    // Idempotent. Waits for the writes added so far and closes the file; a lock another
    // program holds past a short grace makes the rest give up (said in the news).
    void finish();

  private:
    void run(bool prepareFirst);              // the file being made ready while `writing_` is set
    void unwritable(const Failure& failure);  // with the lock held, or before the thread runs
    // Writes all that is queued; entered and left with `lock` held.
    void writeQueued(std::unique_lock<std::mutex>& lock);
    std::vector<std::string> writeAll(const std::vector<Write>& writes);
    bool givingUp() const;

    const std::string name_;
    // Used by one thread at a time, whichever set `writing_`; null once unwritable.
    std::unique_ptr<StoreFile> file_;
    std::mutex mutex_;
    std::condition_variable changed_;  // writes added or done, or the end
    bool writing_ = false;             // the file is in use
    std::vector<Write> queue_;
    std::uint64_t added_ = 0;
    std::uint64_t done_ = 0;
    std::vector<std::string> news_;
    bool ending_ = false;
    // Steady-clock nanoseconds after which a wait for a lock gives up; 0 while there is none.
    std::atomic<std::int64_t> giveUpAt_{0};
    std::atomic<bool> lost_{false};
    std::thread thread_;
};

}  // namespace frock::store
