/*
 * Looks up folders through the `env` function it is given. `homeFolder` falls back on the password
 * database, while `xdgFolder` takes the home as an argument and never searches for one itself.
 */
#include "platform/engine/HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace frock {

std::optional<std::filesystem::path> homeFolder(const EnvFn& env) {
    if (const char* h = env("HOME"); h && *h) return std::filesystem::path(h);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the entry did not fit, so the buffer doubles until it reaches 1 MiB: from 16384
    // that is six doublings. Other failures leave `found` null.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir || !*found->pw_dir) return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

std::optional<std::filesystem::path> xdgFolder(const EnvFn& env, const char* name,
                                               const std::filesystem::path& fallback,
                                               const std::optional<std::filesystem::path>& home) {
    if (const char* x = env(name); x && *x == '/') return std::filesystem::path(x);
    if (home) return *home / fallback;
    return std::nullopt;
}

}  // namespace frock
