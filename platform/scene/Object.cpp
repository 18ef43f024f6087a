/*
 * Keeps objects in a parent and child tree with world transforms computed on demand, and owns each
 * object's behaviours and colliders. Setters write local values and mark the object and its
 * descendants stale; the next read through cached() recomputes the stale levels from the top down.
 * Removing an object or detaching a behaviour first sets a flag and leaves the erasing for later,
 * so pointers in use stay good meanwhile. Changes to the tree's shape are told to the world
 * through reshaped().
 */
#include "platform/scene/Object.h"

#include <algorithm>
#include <atomic>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/World.h"

namespace frock {

ObjectRef::ObjectRef(const Object* o) {
    // weak_from_this() is empty until a shared_ptr owns the object, so a handle made inside
    // Object's constructor would stay empty.
    if (o) ptr_ = const_cast<Object*>(o)->weak_from_this();
}

Object* ObjectRef::get() const {
    // The scene owns the object until the end of the frame, so the raw
    // pointer stays good after the temporary lock is released.
    auto p = ptr_.lock();
    return (p && !p->removed()) ? p.get() : nullptr;
}

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

// A behaviour's destructor may reach the host through this object and its world, so both must
// outlive it.
Object::~Object() {
    // Behaviours go first and in reverse, while the object is still whole.
    while (!behaviours_.empty()) behaviours_.pop_back();
}

void Object::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    invalidate();
    world_->reshaped();
}

void Object::setLocalPosition(Vec3 p) {
    localPos_ = p;
    invalidate();
}

void Object::setLocalRotation(float deg) {
    localRot_ = deg;
    invalidate();
}

void Object::setMirrored(bool m) {
    if (mirrored_ == m) return;
    mirrored_ = m;
    invalidate();
}

void Object::setLocalScale(Vec2 s) {
    scale_ = s;
    invalidate();
}

void Object::invalidate() {
    // A stale object's descendants are stale too, so the walk stops at any
    // that already are: moving a parent every frame stays cheap.
    if (!cacheValid_) return;
    cacheValid_ = false;
    // Counts changes from fresh to stale, not setter calls: two moves with no read between them
    // add one.
    ++moves_;
    if (children_.empty()) return;
    // Kept between calls (one per thread: scenes are built on a worker) so
    // that moving things every frame allocates nothing.
    thread_local std::vector<Object*> stack;
    stack.assign(children_.begin(), children_.end());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // Skipping the whole branch is right because cached() validates ancestors first, so a
        // fresh object never sits below a stale one.
        if (!o->cacheValid_) continue;
        o->cacheValid_ = false;
        ++o->moves_;
        for (Object* c : o->children_) stack.push_back(c);
    }
}

const Object::WorldCache& Object::cached() const {
    if (cacheValid_) return cache_;
    // The stale ancestors, computed from the top down without recursion.
    thread_local std::vector<const Object*> chain;
    chain.clear();
    // Stops at the first fresh ancestor, whose cache the loop below builds on.
    for (const Object* o = this; o && !o->cacheValid_; o = o->parent_) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Object& o = **it;
        const WorldCache up = o.parent_ ? o.parent_->cache_ : WorldCache{};
        WorldCache& w = o.cache_;
        const float sx = o.scale_.x * (o.mirrored_ ? -1.0f : 1.0f), sy = o.scale_.y;
        const float r = radians(o.localRot_);
        const float c = std::cos(r), sn = std::sin(r);
        // Local: rotate after scaling, then move.
        const float l00 = c * sx, l01 = -sn * sy, l10 = sn * sx, l11 = c * sy;
        w.m00 = up.m00 * l00 + up.m01 * l10;
        w.m01 = up.m00 * l01 + up.m01 * l11;
        w.m10 = up.m10 * l00 + up.m11 * l10;
        w.m11 = up.m10 * l01 + up.m11 * l11;
        w.t = {up.m00 * o.localPos_.x + up.m01 * o.localPos_.y + up.t.x,
               up.m10 * o.localPos_.x + up.m11 * o.localPos_.y + up.t.y};
        w.z = up.z + o.localPos_.z;
        // A mirrored ancestor reverses the turn: local 30 under a mirrored parent at 10 gives 10 -
        // 30 = -20. The object's own mirroring enters rotSign only afterwards, so it affects its
        // children's turns and not its own.
        w.rot = up.rot + up.rotSign * o.localRot_;
        w.rotSign = up.rotSign * (o.mirrored_ ? -1.0f : 1.0f);
        // A plain product per axis that takes no account of rotation; x comes out negative under
        // an odd number of mirrorings if the scales are positive.
        w.scale = {up.scale.x * sx, up.scale.y * sy};
        w.active = up.active && o.active_;
        o.cacheValid_ = true;
    }
    return cache_;
}

void Object::remove() {
    if (removed_) return;
    // From here handles to this object read as empty, though it still exists. Setting the flag
    // first also makes repeated calls return at once.
    removed_ = true;
    world_->anyRemoved_ = true;
    world_->reshaped();
    for (Object* c : children_) c->remove();
}

// Only unlinks; marking the transform stale and telling the world are left to setParent().
void Object::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Object::setParent(Object* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // a parent cannot sit below its own child
    // Read before relinking, while the old parent's transform still applies.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    invalidate();
    world_->reshaped();
    // Without this the local values stay and the object shifts with its new parent. Scale is not
    // restored in either case.
    if (keepWorldPosition) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
}

Vec2 Object::toWorld(Vec2 local) const {
    const WorldCache& w = cached();
    return {w.m00 * local.x + w.m01 * local.y + w.t.x, w.m10 * local.x + w.m11 * local.y + w.t.y};
}

Vec2 Object::toLocal(Vec2 world) const {
    const WorldCache& w = cached();
    const float det = w.m00 * w.m11 - w.m01 * w.m10;
    const float x = world.x - w.t.x, y = world.y - w.t.y;
    if (det != 0) return {(w.m11 * x - w.m01 * y) / det, (w.m00 * y - w.m10 * x) / det};
    // A level scaled to nothing flattens the plane: undo each level from the
    // root down, taking 0 for the lost axis.
    const Vec2 p = parent_ ? parent_->toLocal(world) : world;
    // Undoes move, rotation and scale in the reverse of cached()'s order. With position (1, 0), no
    // rotation and scale (0, 2), the parent point (4, 4) becomes (3, 4), then (0, 2).
    const float r = radians(-localRot_);
    const float c = std::cos(r), s = std::sin(r);
    const float px = p.x - localPos_.x, py = p.y - localPos_.y;
    const float sx = scale_.x * (mirrored_ ? -1.0f : 1.0f);
    const float rx = c * px - s * py, ry = s * px + c * py;
    return {sx != 0 ? rx / sx : 0.0f, scale_.y != 0 ? ry / scale_.y : 0.0f};
}

Vec3 Object::position() const {
    const WorldCache& w = cached();
    return {w.t.x, w.t.y, w.z};
}

void Object::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    const Vec2 l = parent_->toLocal(world.xy());
    // Depth ignores scale and rotation, so it is a plain difference: world 5 under a parent at 3
    // gives local 2.
    setLocalPosition({l.x, l.y, world.z - parent_->cached().z});
}

bool Object::mirrored() const {
    // Each mirrored level flips the sign, so two of them cancel out.
    return cached().rotSign < 0;
}

float Object::rotation() const {
    return wrapDegrees(cached().rot);
}

void Object::setRotation(float worldDegrees) {
    const float parentRot = parent_ ? parent_->rotation() : 0.0f;
    const bool parentMirror = parent_ && parent_->mirrored();
    const float rel = worldDegrees - parentRot;
    // The inverse of the sum in cached(): asking for -20 under a mirrored parent at 10 gives rel
    // -30, so local 30.
    setLocalRotation(wrapDegrees(parentMirror ? -rel : rel));
}

Vec2 Object::scale() const {
    return cached().scale;
}

Canvas* Object::canvasAbove() const {
    // The search starts at the object itself, and the nearest canvas wins.
    for (const Object* o = this; o; o = o->parent_)
        if (o->canvas) return o->canvas.get();
    return nullptr;
}

bool Object::inCanvas() const {
    return canvasAbove() != nullptr;
}

Collider* Object::addCollider(Collider c) {
    // Scenes are built on a loading thread while the game runs.
    static std::atomic<std::uint32_t> nextId{0};
    // Overwrites an id the caller set. Counting starts at 1, so until the counter wraps 0 marks a
    // collider that was never added.
    c.id = ++nextId;
    colliders.push_back(std::make_unique<Collider>(c));
    world_->reshaped();
    return colliders.back().get();
}

void Object::removeCollider(Collider* c) {
    colliders.erase(std::remove_if(colliders.begin(), colliders.end(),
                                   [c](const auto& p) { return p.get() == c; }),
                    colliders.end());
    world_->reshaped();
}

Behaviour* Object::attach(std::unique_ptr<Behaviour> b) {
    const Behaviour& behaviour = *b;  // its dynamic type names it
    if (!b->type_) b->type_ = Registry::instance().find(typeid(behaviour));
    b->object_ = this;
    behaviours_.push_back(std::move(b));
    world_->reshaped();
    // This pointer stays good even if the vector grows during the host's call, since the behaviour
    // itself does not move.
    Behaviour* raw = behaviours_.back().get();
    if (SceneHost* host = world_->host()) host->attached(*raw);
    return raw;
}

// Unlike attach(), this neither looks up a type nor tells the host, so the behaviour should arrive
// with type_ set; className() answers "(unregistered)" otherwise.
void Object::adoptBehaviour(std::unique_ptr<Behaviour> b) {
    b->object_ = this;
    behaviours_.push_back(std::move(b));
    world_->reshaped();
}

bool Object::detach(std::string_view className) {
    for (auto it = behaviours_.rbegin(); it != behaviours_.rend(); ++it) {
        Behaviour& b = **it;
        if (!b.detached_ && b.className() == className) {
            // Only flagged here, so a behaviour can detach itself while its own code runs;
            // sweepDetached() destroys it.
            b.detached_ = true;
            world_->reshaped();
            if (SceneHost* host = world_->host()) host->detached(b);
            return true;
        }
    }
    return false;
}

void Object::sweepDetached() {
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                     [](const auto& b) { return b->detached_; }),
                      behaviours_.end());
}

Behaviour* Object::find(std::string_view className) const {
    // Searches newest first, as detach() does, so both pick the same one of several with the same
    // name.
    for (auto it = behaviours_.rbegin(); it != behaviours_.rend(); ++it)
        if (!(*it)->detached_ && (*it)->className() == className) return it->get();
    return nullptr;
}

// Compares addresses without dereferencing b, so BehaviourRef can ask about a behaviour that is
// already destroyed.
bool Object::holds(const Behaviour* b) const {
    return std::any_of(behaviours_.begin(), behaviours_.end(),
                       [b](const auto& p) { return p.get() == b; });
}

void Object::keepAcrossScenes() {
    world_->keep(*this);
}

}  // namespace frock
