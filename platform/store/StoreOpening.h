#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/StoreFile.h"

namespace frock::store {

// What the start of a run found at the store's path.
struct Found {
    std::unique_ptr<StoreFile> file;  // the file to write to; null when changes stay in memory
    Values values;
    std::optional<std::string> complaint;  // the one line the log gets about it, if any
};

// Reads the store at `path` (creating folders and file as needed). A file that cannot be
// opened or is damaged is renamed to "<name>.corrupt-<N>" (with its -wal, -shm and -journal
// files) and replaced by an empty store. `name` starts the complaint.
Found findStore(const std::filesystem::path& path, const std::string& name);

}  // namespace frock::store
