/*
 * Reads a whole file into memory in one guarded pass: open without waiting, check the type and
 * size on the open descriptor, then read until the end. Each refusal goes through one helper that
 * fills `why` and returns nothing, so a caller gets all the bytes or none.
 */
#include "platform/engine/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace frock {

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a special file";
}

std::string tooLarge(unsigned long long size, std::size_t limit) {
    return std::to_string(size) + " bytes, more than the " + std::to_string(limit) +
           " such a file can have";
}

// Owns the descriptor, so each early return closes it. Copying is deleted because two owners would
// close the same number twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::optional<std::vector<unsigned char>> readRegularFile(const std::filesystem::path& file,
                                                          std::size_t limit, std::string* why) {
    const auto fail = [&](std::string reason) -> std::optional<std::vector<unsigned char>> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a named pipe for reading otherwise waits for a
    // writer, for ever if none comes. O_NOCTTY: a terminal never becomes ours.
    const Fd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return fail(std::string(kNoSuchFile));
        return fail(std::string("cannot be opened: ") + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return fail(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file but " + kindOf(st.st_mode));
    const auto size = static_cast<unsigned long long>(st.st_size);
    // Checked before the vector is allocated, so a huge file costs no memory.
    if (size > limit) return fail(tooLarge(size, limit));
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    // A file that grows while it is read is read in pieces past its first
    // size, up to the limit.
    while (true) {
        unsigned char piece[16384];
        // True once the vector is full, which is at once for a file of reported size 0. Reading
        // then goes on into `piece` to find the end. With size 10 and limit 12, the first 10 bytes
        // land in the vector; 3 more make 13 and are refused, while a read of 0 ends the loop.
        const bool more = done == bytes.size();
        unsigned char* into = more ? piece : bytes.data() + done;
        const std::size_t room = more ? sizeof piece : bytes.size() - done;
        const ssize_t n = ::read(fd.get(), into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        const auto got = static_cast<std::size_t>(n);
        if (more) {
            if (done + got > limit) return fail(tooLarge(done + got, limit));
            bytes.insert(bytes.end(), piece, piece + got);
        }
        done += got;
    }
    // A file that shrank after `fstat` ends early; this cuts off the zero bytes never filled.
    bytes.resize(done);
    return bytes;
}

}  // namespace frock
