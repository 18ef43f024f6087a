#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"

namespace frock {

class Engine;

// The objects of the scene on screen, plus those kept across scene changes.
class World {
  public:
    explicit World(Engine* engine = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return *engine_; }
    bool hasEngine() const { return engine_ != nullptr; }

    // A new object at the end of the scene, shown, at the origin.
    Object& create(std::string name);
    // Adopts objects made elsewhere (a loaded scene) in their order.
    void adopt(std::vector<std::shared_ptr<Object>> objects);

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
    // Atomic: scenes are built on a worker, with objects bound to this world.
    // Each world's values are its own, so a list gathered from one world is
    // never taken for another's made at the same address.
    std::uint64_t shape() const { return shape_.load(std::memory_order_relaxed); }
    void reshaped() { shape_.fetch_add(1, std::memory_order_relaxed); }

  private:
    void moveToKept(Object& o);

    Engine* engine_;
    std::vector<std::shared_ptr<Object>> objects_;
    std::vector<std::shared_ptr<Object>> persistent_;
    std::uint64_t serial_ = 0;
    bool anyRemoved_ = false;
    std::atomic<std::uint64_t> shape_{0};
    std::function<void(Object&)> onDestroy_;
    friend class Object;
};

}  // namespace frock
