#pragma once

// Part of a store test run in a forked process: another copy of the game on
// the same phone, or the game run by a user the folder does not belong to.
//
//   Gate go;
//   Child other([&](const Child::Say& say) {
//       go.wait();            // held here until the test opens the gate
//       say("written");
//       return 0;             // the child's exit status
//   });
//   go.open();
//   EXPECT_EQ(other.line(), "written");
//   EXPECT_EQ(other.finish().status, 0);

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>

// Holds any number of children until the test lets them all go at once.
class Gate {
  public:
    Gate() {
        if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    }
    ~Gate() {
        closeEnd(fds_[0]);
        closeEnd(fds_[1]);
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // In the test: every child waiting is let through.
    void open() { closeEnd(fds_[1]); }
    // In a child: true once the test opened the gate; false when `timeoutMs`
    // passed first (a negative timeout waits for ever).
    bool wait(int timeoutMs = -1) {
        closeEnd(fds_[1]);  // the child's own copy would keep the gate shut
        pollfd p{fds_[0], POLLIN, 0};
        return ::poll(&p, 1, timeoutMs) == 1;
    }

  private:
    static void closeEnd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int fds_[2];
};

class Child {
  public:
    using Say = std::function<void(const std::string&)>;
    struct Result {
        int status = -1;  // the exit status, or 128 + the signal that ended it
        std::string said;
    };

    // `body` runs in the child; each line it says reaches the test.
    explicit Child(const std::function<int(const Say&)>& body) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(out[0]);
            const int fd = out[1];
            ::_exit(body([fd](const std::string& line) { writeAll(fd, line + "\n"); }));
        }
        ::close(out[1]);
        fd_ = pid_ > 0 ? out[0] : (::close(out[0]), -1);
    }
    ~Child() { finish(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next line the child says, without its newline; empty once it has
    // ended without saying one.
    std::string line() {
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string first = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return first;
            }
            if (!readSome()) return std::exchange(buffer_, "");
        }
    }

    // Everything the child says from here to its end, and how it ended.
    Result finish() {
        while (readSome()) {
        }
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            result_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = -1;
        }
        result_.said += std::exchange(buffer_, "");
        return result_;
    }

  private:
    static void writeAll(int fd, const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    bool readSome() {
        if (fd_ < 0) return false;
        char chunk[4096];
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n <= 0) {
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
    Result result_;
};
