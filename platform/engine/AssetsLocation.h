#pragma once

#include <filesystem>

namespace frock {

// Where the game finds its assets when it is not told: an installed game
// keeps them at a fixed place relative to its binary (<prefix>/bin/frockshop
// reads <prefix>/share/frockshop), so the whole prefix can move; the binary
// the build made, which nothing installed, reads the source tree's.
struct AssetsLayout {
    std::filesystem::path fromBinary;   // relative to the binary's folder
    std::filesystem::path buildDir;     // the folder the build puts the binary in
    std::filesystem::path buildAssets;  // the assets the build was made from
};

// The installed folder when it holds scenes; else the build's assets when
// `exe` is the build's own binary (or unknown); else the installed folder, so
// the error names where an installed game looked.
std::filesystem::path locateAssets(const std::filesystem::path& exe, const AssetsLayout& layout);

// The translations' folder (<lang>/LC_MESSAGES/frockshop.mo), found as the
// assets are: the installed one beside the binary when it holds any of the
// game's catalogs; else the build's when `exe` is the build's own binary (or
// unknown); else the installed one. `layout.buildAssets` names the build's
// catalogs folder here.
std::filesystem::path locateLocale(const std::filesystem::path& exe, const AssetsLayout& layout);

// This process's binary as the kernel knows it (symlinks resolved); empty
// when that cannot be read.
std::filesystem::path runningExecutable();

}  // namespace frock
