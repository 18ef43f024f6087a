#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace frock {

// Writes the bytes as the file, whole or not at all: they go to a file
// beside it first, which takes its name only once every byte is on the
// disk, so a full disk leaves neither a picture cut short nor an empty one
// (and an older file of that name stays as it was). Empty on success, else
// why not.
std::string writeWholeFile(const std::filesystem::path& file,
                           const std::vector<unsigned char>& bytes);

}  // namespace frock
