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

}  // namespace frock
