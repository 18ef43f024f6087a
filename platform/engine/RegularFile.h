#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frock {

// The whole of a file that someone other than the game may have put in place
// (a config file, a photo, a script), if it is a regular file of at most
// `limit` bytes. It is opened without waiting, so a named pipe or a device
// at that name is refused rather than holding the game until something
// writes to it; the type is checked on what was opened, so a file swapped
// for one between a look and the read is refused too. Null with `why`
// saying what is wrong, without the name: the caller knows what the file is
// to the child.
// The reason given for a file that is not there at all, which callers
// often take as no file to read rather than a fault.
inline constexpr std::string_view kNoSuchFile = "no such file";

std::optional<std::vector<unsigned char>> readRegularFile(const std::filesystem::path& file,
                                                          std::size_t limit, std::string* why);

}  // namespace frock
