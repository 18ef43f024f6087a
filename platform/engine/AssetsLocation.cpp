#include "platform/engine/AssetsLocation.h"

#include <system_error>

namespace frock {

std::filesystem::path locateAssets(const std::filesystem::path& exe, const AssetsLayout& layout) {
    namespace fs = std::filesystem;
    // Without its own path (no /proc) the game can only trust the build's.
    if (exe.empty()) return layout.buildAssets;
    const fs::path dir = exe.parent_path();
    const fs::path installed = (dir / layout.fromBinary).lexically_normal();
    std::error_code ec;
    if (fs::is_directory(installed / "scenes", ec)) return installed;
    // Compares the folders on disk, so another spelling or a symlink still matches; an error
    // counts as no match.
    if (fs::equivalent(dir, layout.buildDir, ec)) return layout.buildAssets;
    return installed;
}

std::filesystem::path locateLocale(const std::filesystem::path& exe, const AssetsLayout& layout) {
    namespace fs = std::filesystem;
    if (exe.empty()) return layout.buildAssets;
    const fs::path dir = exe.parent_path();
    const fs::path installed = (dir / layout.fromBinary).lexically_normal();
    std::error_code ec;
    // A shared folder such as /usr/share/locale is there whether or not the
    // game is: its own catalogs say it is.
    for (fs::directory_iterator it(installed, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code unreadable;
        if (fs::is_regular_file(it->path() / "LC_MESSAGES" / "frockshop.mo", unreadable))
            return installed;
    }
    if (fs::equivalent(dir, layout.buildDir, ec)) return layout.buildAssets;
    return installed;
}

std::filesystem::path runningExecutable() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

}  // namespace frock
