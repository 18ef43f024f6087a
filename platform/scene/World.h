#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Camera.h"
#include "platform/scene/Object.h"

namespace frock {

class SceneHost;

// The objects of the scene on screen, plus those kept across scene changes,
// and the camera they are seen through. A scene is built on the loading
// worker into a world of its own, with no host; the running world adopts it
// whole on the main thread.
class World {
  public:
    explicit World(SceneHost* host = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The program running this world; null while it is only being built.
    SceneHost* host() const { return host_; }
    Camera& camera() { return camera_; }
    const Camera& camera() const { return camera_; }

    // A new object at the end of the scene, shown, at the origin.
    Object& create(std::string name);
    // Takes every object of a world built elsewhere (a loaded scene), in its
    // order, and frames itself as that world's camera does; `built` is left
    // empty.
    void adopt(World& built);

    // The first shown object with that name: the scene in its order, then
    // the objects kept across scenes.
    Object* find(std::string_view name) const;
    // All objects with the tag in scene order; hidden ones only when asked.
    std::vector<Object*> withTag(std::string_view tag, bool includeHidden = false) const;
    // Scene objects (file order, then made at run time), then kept ones.
    template <class F>
    void forEach(F&& f) const {
        for (const auto& o : objects_)
            if (!o->removed()) f(*o);
        for (const auto& o : persistent_)
            if (!o->removed()) f(*o);
    }

    // Drops removed objects; their handles already read empty.
    void flushRemovals();
    // Ends the scene: every object not kept across scenes goes.
    void clearScene();
    void keep(Object& o);
    // Ends everything, kept objects too (the engine is going away).
    void clearAll();
    // Told of each object just before it is destroyed.
    void setOnDestroy(std::function<void(Object&)> f) { onDestroy_ = std::move(f); }

    std::uint64_t nextSerial() { return ++serial_; }

    // Changes whenever what is shown may have changed: an object made, shown,
    // hidden, moved under another parent or removed, a behaviour attached,
    // detached or started. A list gathered from a walk holds while it stays.
    // Each world's values are its own, so a list gathered from one world is
    // never taken for another's made at the same address.
    std::uint64_t shape() const { return shape_; }
    void reshaped() { ++shape_; }

  private:
    void moveToKept(Object& o);

    SceneHost* host_;
    Camera camera_;
    std::vector<std::shared_ptr<Object>> objects_;
    std::vector<std::shared_ptr<Object>> persistent_;
    std::uint64_t serial_ = 0;
    bool anyRemoved_ = false;
    std::uint64_t shape_;
    std::function<void(Object&)> onDestroy_;
    friend class Object;
};

}  // namespace frock
