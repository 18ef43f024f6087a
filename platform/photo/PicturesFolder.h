#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/HomeFolder.h"

namespace frock {

// The pictures folder a line `XDG_PICTURES_DIR="..."` of a user-dirs.dirs
// file names, read as `xdg-user-dir PICTURES` reads it: a quoted path that
// is absolute, is "$HOME" (the home itself) or starts with "$HOME/",
// backslashes escaping the next letter,
// the last such line winning. Nothing when no line names one.
std::optional<std::filesystem::path> picturesDirFromUserDirs(std::string_view text,
                                                             const std::filesystem::path& home);

// The user's pictures folder: the one $XDG_CONFIG_HOME/user-dirs.dirs (or
// ~/.config/user-dirs.dirs) names, else ~/Pictures, the home as homeFolder
// finds it. A user-dirs.dirs that is there but cannot be read as a file (a
// named pipe, a folder, one this user may not read) is passed over, with
// `problem` naming it.
std::filesystem::path userPicturesDir(const EnvFn& env, std::string* problem = nullptr);

}  // namespace frock
