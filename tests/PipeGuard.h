#pragma once

// Keeps a test whose code under test waits on a named pipe from hanging for
// good: if the pipe still has a reader waiting after `patience`, the guard
// opens it for writing and closes it again, which lets a blocked open or
// read go on (to an empty read), and remembers that it had to.
//
//   PipeGuard guard(fifo);
//   ... code that must not wait on fifo ...
//   EXPECT_FALSE(guard.hadToRelease());

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

class PipeGuard {
  public:
    explicit PipeGuard(std::filesystem::path fifo,
                       std::chrono::seconds patience = std::chrono::seconds(20))
        : fifo_(std::move(fifo)), worker_([this, patience] { watch(patience); }) {}
    ~PipeGuard() {
        {
            std::lock_guard lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        worker_.join();
    }
    PipeGuard(const PipeGuard&) = delete;
    PipeGuard& operator=(const PipeGuard&) = delete;

    bool hadToRelease() const { return released_; }

  private:
    void watch(std::chrono::seconds patience) {
        std::unique_lock lock(m_);
        if (cv_.wait_for(lock, patience, [&] { return done_; })) return;
        // Until the test is over: what waited may open the pipe again.
        while (!cv_.wait_for(lock, std::chrono::milliseconds(50), [&] { return done_; })) {
            // Succeeds only while someone has the pipe open for reading.
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                released_ = true;
                ::close(fd);
            }
        }
    }

    std::filesystem::path fifo_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::atomic<bool> released_{false};
    std::thread worker_;
};
