#include "platform/scene/World.h"

#include <algorithm>
#include <atomic>

#include "platform/scene/Behaviour.h"

namespace frock {

namespace {
// Far more changes than any world sees apart.
constexpr std::uint64_t kShapesPerWorld = std::uint64_t{1} << 40;
// No world is ever at shape 0, so 0 stands for "never gathered".
std::atomic<std::uint64_t> gNextShape{kShapesPerWorld};
}  // namespace

World::World(SceneHost* host)
    : host_(host), shape_(gNextShape.fetch_add(kShapesPerWorld, std::memory_order_relaxed)) {}

World::~World() {
    // Children point at parents; drop every link before the objects go so no
    // destructor walks a half-destroyed tree.
    for (auto* list : {&objects_, &persistent_})
        for (auto& o : *list) {
            o->parent_ = nullptr;
            o->children_.clear();
        }
}

Object& World::create(std::string name) {
    auto o = std::make_shared<Object>(*this, std::move(name));
    o->serial_ = nextSerial();
    objects_.push_back(o);
    reshaped();
    return *o;
}

void World::adopt(World& built) {
    for (auto& o : built.objects_) {
        o->world_ = this;
        o->serial_ = nextSerial();
        objects_.push_back(std::move(o));
    }
    built.objects_.clear();
    built.reshaped();
    // The view's size is the window's, not the scene's.
    camera_.size = built.camera_.size;
    camera_.aspect = Camera::kGameAspect;
    camera_.position = built.camera_.position;
    camera_.background = built.camera_.background;
    reshaped();
}

Object* World::find(std::string_view name) const {
    for (auto* list : {&objects_, &persistent_})
        for (const auto& o : *list)
            if (!o->removed() && o->name() == name && o->active()) return o.get();
    return nullptr;
}

std::vector<Object*> World::withTag(std::string_view tag, bool includeHidden) const {
    std::vector<Object*> out;
    for (auto* list : {&objects_, &persistent_})
        for (const auto& o : *list)
            if (!o->removed() && o->tag() == tag && (includeHidden || o->active()))
                out.push_back(o.get());
    return out;
}

void World::flushRemovals() {
    if (!anyRemoved_) return;
    anyRemoved_ = false;
    reshaped();
    for (auto* list : {&objects_, &persistent_}) {
        // Move the removed ones out first: their destructors may reach back
        // into the world (a behaviour's destructor ending its routines).
        std::vector<std::shared_ptr<Object>> gone;
        auto keepEnd = std::stable_partition(list->begin(), list->end(),
                                             [](const auto& o) { return !o->removed(); });
        std::move(keepEnd, list->end(), std::back_inserter(gone));
        list->erase(keepEnd, list->end());
        for (auto& o : gone) o->detachFromParent();
        for (auto& o : gone)
            if (onDestroy_) onDestroy_(*o);
        gone.clear();
    }
}

void World::clearScene() {
    reshaped();
    std::vector<std::shared_ptr<Object>> gone;
    gone.swap(objects_);
    for (auto& o : gone) {
        o->removed_ = true;
        // A kept object may have had a scene parent; it stays, at the root.
        for (Object* c : o->children_)
            if (c->persistent()) {
                c->parent_ = nullptr;
                c->invalidate();
            }
    }
    for (auto& o : gone) {
        o->parent_ = nullptr;
        o->children_.clear();
        if (onDestroy_) onDestroy_(*o);
    }
    gone.clear();
    flushRemovals();
}

void World::clearAll() {
    for (auto& o : persistent_) o->remove();
    anyRemoved_ = true;
    clearScene();
}

void World::keep(Object& o) {
    if (o.persistent_) return;
    // Kept objects live at the root, as they would if moved out of the scene.
    o.setParent(nullptr, true);
    moveToKept(o);
    reshaped();
}

void World::moveToKept(Object& o) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const auto& p) { return p.get() == &o; });
    if (it == objects_.end()) return;
    o.persistent_ = true;
    persistent_.push_back(*it);
    objects_.erase(it);
    for (Object* c : o.children_) moveToKept(*c);
}

}  // namespace frock
