#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Picture.h"

namespace frock {

class Audio;
class World;

// A scene read from assets/scenes/<name>.json and built into objects, not
// yet part of the world. Everything here is made off the main thread.
struct LoadedScene {
    std::string name;
    std::string error;  // "file: where: what", empty when it loaded
    std::vector<std::shared_ptr<Object>> objects;
    std::optional<float> cameraSize;
    std::optional<Vec3> cameraPosition;
    std::optional<Colour> background;
    std::vector<PictureRef> pictures;  // every picture the scene draws
};

class SceneLoader {
  public:
    SceneLoader(std::filesystem::path assets, Audio* audio);

    // Reads, checks and builds a scene; safe on a worker thread. The objects
    // are bound to `world` but not added to it.
    std::unique_ptr<LoadedScene> load(const std::string& name, World& world) const;
    // Same, from text (tests); `file` names it in errors.
    std::unique_ptr<LoadedScene> loadText(const std::string& text, const std::string& file,
                                          const std::string& name, World& world) const;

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
