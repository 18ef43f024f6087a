#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/photo/PhotoLoader.h"
#include "platform/photo/PhotoWriter.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Picture.h"

namespace frock {

class Renderer;

// The pictures the child has taken, each a PNG file of its own in one folder
// (the user's pictures folder's "Frockshop"). A picture once saved is never
// replaced or lost: a new one gets a name no other file has, and a write that
// fails (a full disk, a folder that cannot be written) leaves no part of a
// picture behind.
class PhotoAlbum {
  public:
    using Saved = PhotoSaved;

    // Photos are this many pixels; the game view's 3:2.
    static constexpr int kWidth = 960, kHeight = 640;
    // The plain background the subject stands on.
    static constexpr Colour kBackground{255, 246, 233, 255};
    // Pixels a picture in the folder may have to be shown: a photo has a
    // tenth of them.
    static constexpr std::uint64_t kLargestShown = 4096ull * 4096ull;
    // Bytes a picture file in the folder may have to be read at all: a
    // photo is never a tenth of that, even kept without compression.
    static constexpr std::size_t kLargestFile = 32u << 20;

    // `waitForLoads`: see PhotoLoader and PhotoWriter. `renderer`: the
    // game's own, whose pictures a photo is drawn with; without one a photo
    // is drawn by a renderer made for it.
    explicit PhotoAlbum(std::filesystem::path folder, bool waitForLoads = false,
                        std::function<Renderer*()> renderer = {});
    const std::filesystem::path& folder() const { return folder_; }
    // Reads and decodes the pictures the gallery shows, off the main thread.
    PhotoLoader& loader() { return loader_; }

    // Draws the subjects and everything under them, aside, and saves the
    // picture on the writer's worker; what it came to follows from saved().
    void take(const std::vector<ObjectRef>& subjects);
    // The next photo taken that is saved or has failed, once each; at once
    // after take() in a run that waits for each.
    std::optional<Saved> saved() { return writer_.finished(); }
    // Saves the bytes of a PNG file as a new picture named by `when`.
    Saved save(const std::vector<unsigned char>& png,
               std::chrono::system_clock::time_point when = std::chrono::system_clock::now());
    // Removes the part files of photos whose game died while writing them
    // (killed, or the machine stopped): they would lie in the folder for
    // ever. A part file a live game is writing is left: its writer holds an
    // advisory lock on it until it is named. A lock rather than the pid in
    // the name, because the kernel lets go of a lock however its holder
    // dies, while a dead game's pid may belong to another program by now,
    // and means nothing to a game in another pid namespace or on another
    // machine sharing the folder. The number removed.
    int clearStaleParts() const;
    // The same on the loader's worker, as a game starts.
    void clearStalePartsAside();
    // Every picture in the folder, newest first, the photos still being
    // saved waited for; none when there is no folder.
    std::vector<std::filesystem::path> list() const;
    // A saved picture, ready to show; null with `error` naming the file and
    // what is wrong with it (damaged, not a picture, too large to show).
    static PictureRef load(const std::filesystem::path& file, std::string* error);

  private:
    std::filesystem::path folder_;
    std::function<Renderer*()> renderer_;
    PhotoLoader loader_;
    // Last: it finishes the photos under way before the rest goes. Listing
    // the folder waits on it, which changes nothing of the album.
    mutable PhotoWriter writer_;
};

}  // namespace frock
