/*
 * Writes the bytes to a `.part` file beside the wanted one, flushes it to disk and renames it into
 * place. The first error met while doing so is the one returned, and the part file is then
 * removed.
 */
#include "platform/render/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace frock {

std::string writeWholeFile(const std::filesystem::path& file,
                           const std::vector<unsigned char>& bytes) {
    const std::filesystem::path part = file.string() + ".part";
    // Not blocking: a pipe left under that name fails here rather than
    // waiting for a reader that never comes.
    const int fd =
        ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    // A pipe that already has a reader does open, so the type is checked too.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "not a regular file: " + part.string();
    }
    std::string why;
    // One write may take fewer bytes than asked, so the loop goes on from `done`; an interrupted
    // call is tried again.
    for (std::size_t done = 0; done < bytes.size() && why.empty();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            why = std::strerror(errno);
    }
    // Without this before the rename, a crash could leave the final name on incomplete data.
    if (why.empty() && ::fsync(fd) != 0) why = std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (why.empty() && std::rename(part.c_str(), file.c_str()) != 0) why = std::strerror(errno);
    if (!why.empty()) ::unlink(part.c_str());
    return why;
}

}  // namespace frock
