#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Picture.h"

namespace frock {

// The pictures the child has taken, each a PNG file of its own in one folder
// (the user's pictures folder's "Frockshop"). A picture once saved is never
// replaced or lost: a new one gets a name no other file has, and a write that
// fails (a full disk, a folder that cannot be written) leaves no part of a
// picture behind.
class PhotoAlbum {
  public:
    struct Saved {
        std::filesystem::path file;  // the new picture
        std::string error;           // what went wrong, naming the folder or file
        bool ok() const { return error.empty(); }
    };

    // Photos are this many pixels; the game view's 3:2.
    static constexpr int kWidth = 960, kHeight = 640;
    // The plain background the subject stands on.
    static constexpr Colour kBackground{255, 246, 233, 255};
    // Pixels a picture in the folder may have to be shown: a photo has a
    // tenth of them.
    static constexpr std::uint64_t kLargestShown = 4096ull * 4096ull;

    explicit PhotoAlbum(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }

    // Draws the subjects and everything under them, off screen, and saves
    // the picture.
    Saved take(const std::vector<ObjectRef>& subjects);
    // Saves the bytes of a PNG file as a new picture named by `when`.
    Saved save(const std::vector<unsigned char>& png,
               std::chrono::system_clock::time_point when = std::chrono::system_clock::now());
    // Every picture in the folder, newest first; none when there is no folder.
    std::vector<std::filesystem::path> list() const;
    // A saved picture, ready to show; null with `error` naming the file and
    // what is wrong with it (damaged, not a picture, too large to show).
    static PictureRef load(const std::filesystem::path& file, std::string* error);

  private:
    std::filesystem::path folder_;
};

}  // namespace frock
