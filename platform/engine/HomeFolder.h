#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace frock {

// Reads an environment variable; null when it is not set.
using EnvFn = std::function<const char*(const char*)>;

// The user's home folder: $HOME when it is set and not empty, else the home
// the password database gives the user the game runs as (a service or a
// `env -i` start has no HOME); nothing when neither names one.
std::optional<std::filesystem::path> homeFolder(const EnvFn& env);

// An XDG base folder: the variable `name` when it holds an absolute path (a
// relative one is to be ignored, the base directory specification says),
// else `fallback` under the home; nothing when there is no home either.
std::optional<std::filesystem::path> xdgFolder(const EnvFn& env, const char* name,
                                               const std::filesystem::path& fallback,
                                               const std::optional<std::filesystem::path>& home);

}  // namespace frock
