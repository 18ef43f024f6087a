#include "platform/store/StoreOpening.h"

#include <array>
#include <system_error>
#include <utility>

namespace frock::store {

namespace fs = std::filesystem;

namespace {

// SQLite keeps part of a database in these files beside it. They belong to the main file
// they sit next to: left behind, they would be replayed into (or wiped by) a fresh store.
constexpr std::array<const char*, 3> kCompanionSuffixes{"-wal", "-shm", "-journal"};

constexpr const char* kMemoryOnly = "keeping values in memory for this run only";
constexpr const char* kChangesInMemory =
    "read its values; changes are kept in memory for this run only";

bool anythingAt(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(fs::path path, const std::string& suffix) {
    return path += suffix;
}

// The first "<name>.corrupt-<N>" that neither it nor a companion of it occupies, so an
// earlier rescue is never overwritten.
fs::path freeAsideName(const fs::path& file) {
    for (unsigned long n = 1;; ++n) {
        const fs::path candidate = withSuffix(file, ".corrupt-" + std::to_string(n));
        bool taken = anythingAt(candidate);
        for (const char* suffix : kCompanionSuffixes)
            taken = taken || anythingAt(withSuffix(candidate, suffix));
        if (!taken) return candidate;
    }
}

// Moves the file and its companions to `aside`; returns what went wrong, if anything.
std::optional<std::string> moveAside(const fs::path& file, const fs::path& aside) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) return "could not move it to " + aside.string() + ": " + ec.message();
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        if (!anythingAt(companion)) continue;
        fs::rename(companion, withSuffix(aside, suffix), ec);
        if (ec)
            return "moved it to " + aside.string() + " but could not move " + companion.string() +
                   ": " + ec.message();
    }
    return std::nullopt;
}

// Why no database file can live at `path` at all, or nothing when one may.
std::optional<std::string> unusablePath(const fs::path& path) {
    if (!path.has_filename()) return "the path names no file";
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return "cannot create the folder " + path.parent_path().string() + ": " + ec.message();
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) return "it is a folder, not a file";
    if (fs::exists(status) && !fs::is_regular_file(status)) return "it is not a regular file";
    return std::nullopt;
}

// A file that was read: written to from now on, or read only.
Found readFile(Opening opening, const std::string& name) {
    Found found;
    found.values = std::move(opening.values);
    if (opening.notWritable)
        found.complaint =
            name + " cannot be written (" + *opening.notWritable + "); " + kChangesInMemory;
    else
        found.file = std::move(opening.file);
    return found;
}

}  // namespace

Found findStore(const fs::path& path, const std::string& name) {
    if (auto why = unusablePath(path))
        return {nullptr, {}, name + " cannot be used (" + *why + "); " + kMemoryOnly};
    Opening first = openFile(path);
    if (first.readable) return readFile(std::move(first), name);
    if (!fileIsAtFault(first.failure.code) || !anythingAt(path))
        return {
            nullptr, {}, name + " cannot be used (" + first.failure.reason + "); " + kMemoryOnly};
    const fs::path aside = freeAsideName(path);
    if (auto why = moveAside(path, aside))
        return {
            nullptr,
            {},
            name + " is unusable (" + first.failure.reason + ") and " + *why + "; " + kMemoryOnly};
    const std::string rescued =
        name + " is unusable (" + first.failure.reason + "); moved it to " + aside.string();
    Opening fresh = openFile(path);
    if (!fresh.readable)
        return {nullptr,
                {},
                rescued + " but could not start an empty store (" + fresh.failure.reason + "); " +
                    kMemoryOnly};
    Found found = readFile(std::move(fresh), name);
    if (!found.complaint) found.complaint = rescued + " and started an empty store";
    return found;
}

}  // namespace frock::store
