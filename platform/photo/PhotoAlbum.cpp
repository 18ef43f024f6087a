#include "platform/photo/PhotoAlbum.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserStorage.h"
#endif

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/engine/RegularFile.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Object.h"

namespace frock {

namespace {

// Enough for a child pressing as fast as the flash allows for a whole second.
constexpr int kNamesPerSecond = 999;

std::string reason(int err) {
    // A file size limit and a used-up quota are told to the user as a full disk too.
    if (err == ENOSPC || err == EFBIG || err == EDQUOT) return "the disk is full";
    return std::strerror(err);
}

std::string stampOf(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    // Local time, so half past two in the afternoon ends in -143000. With a four-digit year the
    // text is 25 characters, which fits the buffer with its closing null.
    std::strftime(text, sizeof text, "frockshop-%Y%m%d-%H%M%S", &local);
    return text;
}

bool writeAll(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write() may take only some of the bytes, so each pass goes on from where the last one
        // stopped; a call interrupted by a signal is simply made again.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so one is given here for the caller to report.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Gives `from` the name `to` unless a file has that name already, in one
// step: the picture appears whole or not at all, and nothing is replaced.
int moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef __EMSCRIPTEN__
    // The page's file system has neither: but the page is its only writer.
    if (::access(to.c_str(), F_OK) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system that cannot rename so: a second hard link is as exclusive.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
#endif
}

// ".PID-N.part", as openLockedPart names them; another program's hidden
// files are none of ours.
bool isPartName(std::string_view name) {
    const auto digits = [&name] {
        std::size_t n = 0;
        while (n < name.size() && name[n] >= '0' && name[n] <= '9') ++n;
        name.remove_prefix(n);
        return n > 0;
    };
    if (name.empty() || name.front() != '.') return false;
    name.remove_prefix(1);
    if (!digits() || name.empty() || name.front() != '-') return false;
    name.remove_prefix(1);
    return digits() && name == ".part";
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A fresh part file, created and locked; the descriptor is -1 with errno set
// when none can be made. A game starting meanwhile may clear the file in the
// moment between creating and locking it (it looks like a dead game's):
// then the name no longer leads to it, and another is made.
std::pair<int, std::filesystem::path> openLockedPart(const std::filesystem::path& folder) {
    static std::atomic<int> parts{0};
    for (int tries = 0; tries < 8; ++tries) {
        // Appended piece by piece: GCC 12 warns falsely of overlap on "." + string.
        std::string partName = ".";
        partName += std::to_string(::getpid());
        partName += '-';
        partName += std::to_string(++parts);
        partName += ".part";
        const std::filesystem::path part = folder / partName;
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return {-1, part};
        struct stat opened = {};
        struct stat named = {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 &&
            ::stat(part.c_str(), &named) == 0 && sameFile(opened, named))
            return {fd, part};
        ::close(fd);
    }
    errno = EAGAIN;
    return {-1, {}};
}

// The new name is part of the folder's own data, which syncing the file alone need not cover. A
// failure is ignored, as the photo already has its name.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

PhotoAlbum::PhotoAlbum(std::filesystem::path folder, bool waitForLoads,
                       std::function<Renderer*()> renderer)
    : folder_(std::move(folder)),
      renderer_(std::move(renderer)),
      loader_(waitForLoads),
      writer_(waitForLoads) {}

void PhotoAlbum::take(const std::vector<ObjectRef>& subjects) {
    std::vector<const Object*> shown;
    std::string names;
    for (const ObjectRef& s : subjects)
        if (const Object* o = s.get()) {
            shown.push_back(o);
            names += (names.empty() ? "\"" : ", \"") + o->name() + "\"";
        }
    const auto failed = [this](std::string why) {
        writer_.add([why = std::move(why)] { return Saved{{}, why}; });
    };
    std::unique_ptr<Renderer> own;
    Renderer* r = renderer_ ? renderer_() : nullptr;
    if (!r) {
        own = Renderer::createOffscreen(kWidth, kHeight);
        r = own.get();
    }
    if (!r) {
        failed("no off-screen picture of " + std::to_string(kWidth) + " x " +
               std::to_string(kHeight) + " for a photo");
        return;
    }
    std::string why;
    std::optional<RgbPixels> pixels = r->photograph(shown, kBackground, kWidth, kHeight, &why);
    if (!pixels) {
        failed(why + (names.empty() ? std::string() : " in " + names));
        return;
    }
    const auto when = std::chrono::system_clock::now();
    writer_.add([this, names, when, pixels = std::move(*pixels)] {
        std::string error;
        const std::vector<unsigned char> png = encodePng(pixels, &error);
        if (png.empty())
            return Saved{{}, "cannot make the photo of " + names + " into a PNG: " + error};
        return save(png, when);
    });
}

PhotoAlbum::Saved PhotoAlbum::save(const std::vector<unsigned char>& png,
                                   std::chrono::system_clock::time_point when) {
    Saved out;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_, ec)) {
        out.error = "cannot make the folder " + folder_.string() + ": " +
                    (ec ? ec.message() : std::string("not a folder"));
        return out;
    }
    // Written aside under a name the gallery does not list, then named.
    // The lock, held until the part file is named or gone, tells a game
    // starting meanwhile that this part file is not a dead one's.
    const auto [fd, part] = openLockedPart(folder_);
    if (fd < 0) {
        out.error = "cannot write in " + folder_.string() + ": " + reason(errno);
        return out;
    }
    // The lock belongs to the open file, which this copy keeps open past the
    // close that reports the write's last errors, until the file is named.
    const int lock = ::dup(fd);
    bool written = lock >= 0 && writeAll(fd, png) && ::fsync(fd) == 0;
    int err = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    const auto unlock = [lock] {
        if (lock >= 0) ::close(lock);
    };
    if (!written) {
        ::unlink(part.c_str());
        unlock();
        out.error = "cannot write the photo in " + folder_.string() + ": " + reason(err);
        return out;
    }
    const std::string stamp = stampOf(when);
    for (int n = 1; n <= kNamesPerSecond; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%03d.png", n);
        const std::filesystem::path file = folder_ / (stamp + suffix);
        err = moveWithoutReplacing(part, file);
        if (err == EEXIST) continue;
        if (err != 0) break;
        unlock();
        syncFolder(folder_);
#ifdef __EMSCRIPTEN__
        web::keepInBrowserStorage();
#endif
        out.file = file;
        return out;
    }
    ::unlink(part.c_str());
    unlock();
    out.error = "cannot name the photo in " + folder_.string() + ": " +
                (err == EEXIST ? std::string("every name for this second is taken") : reason(err));
    return out;
}

int PhotoAlbum::clearStaleParts() const {
    int cleared = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (!isPartName(p.filename().string())) continue;
        const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened = {};
        struct stat named = {};
        // A live game holds its part file's lock until it is named: only a
        // file nobody holds, still under that name, is a dead game's.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(p.c_str(), &named) == 0 &&
            sameFile(opened, named) && ::unlink(p.c_str()) == 0)
            ++cleared;
        ::close(fd);
    }
    return cleared;
}

void PhotoAlbum::clearStalePartsAside() {
    loader_.runAside([this] { clearStaleParts(); });
}

std::vector<std::filesystem::path> PhotoAlbum::list() const {
    writer_.settle();
    struct Entry {
        std::filesystem::path file;
        std::filesystem::file_time_type when;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        const std::string name = p.filename().string();
        if (name.empty() || name.front() == '.' || p.extension() != ".png") continue;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        entries.push_back({p, it->last_write_time(fileEc)});
    }
    // Newest first; the name, which carries the time and a count, settles a tie.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.when != b.when ? a.when > b.when : a.file.filename() > b.file.filename();
    });
    std::vector<std::filesystem::path> out;
    out.reserve(entries.size());
    for (Entry& e : entries) out.push_back(std::move(e.file));
    return out;
}

PictureRef PhotoAlbum::load(const std::filesystem::path& file, std::string* error) {
    const auto fail = [&](const std::string& why) -> PictureRef {
        if (error) *error = file.string() + ": " + why;
        return nullptr;
    };
    std::string why;
    // Anything far larger than a photo is refused by its size, unread.
    std::optional<std::vector<unsigned char>> bytes = readRegularFile(file, kLargestFile, &why);
    if (!bytes) return fail(why);
    // A grown-up's own huge picture dropped in the folder would be decoded
    // whole; its header says so first.
    const auto head = [&](std::size_t at) { return at < bytes->size() ? (*bytes)[at] : 0u; };
    const auto be32 = [&](std::size_t at) {
        return std::uint32_t{head(at)} << 24 | std::uint32_t{head(at + 1)} << 16 |
               std::uint32_t{head(at + 2)} << 8 | std::uint32_t{head(at + 3)};
    };
    const std::uint64_t w = be32(16), h = be32(20);
    if (bytes->size() >= 24 && head(0) == 0x89 && head(1) == 'P' && w * h > kLargestShown)
        return fail(std::to_string(w) + " x " + std::to_string(h) + " pixels, too large to show");
    return pictureFromBytes(std::move(*bytes), file, file.filename().string(), error);
}

}  // namespace frock
