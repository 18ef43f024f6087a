#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Picture.h"
#include "platform/scene/World.h"

namespace frock {

class Audio;

// A scene read from assets/scenes/<name>.json and built into a world of its
// own, framed by its camera, which the running world adopts whole. Everything
// here is made off the main thread and touches nothing of the running game.
struct LoadedScene {
    std::string name;
    std::string error;                 // "file: where: what", empty when it loaded
    World world;                       // empty when the scene did not load
    std::vector<PictureRef> pictures;  // every picture the scene draws
};

class SceneLoader {
  public:
    SceneLoader(std::filesystem::path assets, Audio* audio);

    // Reads, checks and builds a scene; safe on a worker thread.
    std::unique_ptr<LoadedScene> load(const std::string& name) const;
    // Same, from text (tests); `file` names it in errors.
    std::unique_ptr<LoadedScene> loadText(const std::string& text, const std::string& file,
                                          const std::string& name) const;

    // A picture by name from assets/art (.svg, else .png), shared while any
    // scene holds it.
    PictureRef picture(const std::string& name, std::string* error) const;
    const std::filesystem::path& assets() const { return assets_; }

  private:
    std::filesystem::path assets_;
    Audio* audio_;
    mutable std::mutex cacheMutex_;
    // Held weakly: a picture no scene shows any more goes, with its
    // rasters, rather than staying for the rest of the run.
    mutable std::map<std::string, std::weak_ptr<const Picture>, std::less<>> cache_;
};

}  // namespace frock
