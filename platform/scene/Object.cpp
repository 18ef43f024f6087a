#include "platform/scene/Object.h"

#include <algorithm>
#include <atomic>

#include "platform/scene/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace frock {

ObjectRef::ObjectRef(const Object* o) {
    if (o) ptr_ = const_cast<Object*>(o)->weak_from_this();
}

Object* ObjectRef::get() const {
    // The scene owns the object until the end of the frame, so the raw
    // pointer stays good after the temporary lock is released.
    auto p = ptr_.lock();
    return (p && !p->removed()) ? p.get() : nullptr;
}

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Object::~Object() {
    // Behaviours go first and in reverse, while the object is still whole.
    while (!behaviours_.empty()) behaviours_.pop_back();
}

bool Object::active() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::remove() {
    if (removed_) return;
    removed_ = true;
    world_->anyRemoved_ = true;
    for (Object* c : children_) c->remove();
}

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
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
}

// World transform: p_world = R(parent rotation) * diag(parent scale, mirror) * p_local + parent.
Vec2 Object::toWorld(Vec2 local) const {
    Vec2 p = local;
    for (const Object* o = this; o; o = o->parent_) {
        const float sx = o->scale_.x * (o->mirrored_ ? -1.0f : 1.0f);
        const float x = p.x * sx, y = p.y * o->scale_.y;
        const float r = radians(o->localRot_);
        const float c = std::cos(r), s = std::sin(r);
        p = {c * x - s * y + o->localPos_.x, s * x + c * y + o->localPos_.y};
    }
    return p;
}

Vec2 Object::toLocal(Vec2 world) const {
    // Undo each level from the root down; recursion keeps it off the heap.
    const Vec2 p = parent_ ? parent_->toLocal(world) : world;
    const float r = radians(-localRot_);
    const float c = std::cos(r), s = std::sin(r);
    const float x = p.x - localPos_.x, y = p.y - localPos_.y;
    const float sx = scale_.x * (mirrored_ ? -1.0f : 1.0f);
    const float rx = c * x - s * y, ry = s * x + c * y;
    return {sx != 0 ? rx / sx : 0.0f, scale_.y != 0 ? ry / scale_.y : 0.0f};
}

Vec3 Object::position() const {
    const Vec2 p = parent_ ? parent_->toWorld(localPos_.xy()) : localPos_.xy();
    float z = localPos_.z;
    for (const Object* o = parent_; o; o = o->parent_) z += o->localPos_.z;
    return {p.x, p.y, z};
}

void Object::setPosition(Vec3 world) {
    if (!parent_) {
        localPos_ = world;
        return;
    }
    const Vec2 l = parent_->toLocal(world.xy());
    float z = world.z;
    for (const Object* o = parent_; o; o = o->parent_) z -= o->localPos_.z;
    localPos_ = {l.x, l.y, z};
}

bool Object::mirrored() const {
    bool m = false;
    for (const Object* o = this; o; o = o->parent_) m ^= o->mirrored_;
    return m;
}

float Object::rotation() const {
    // A mirrored parent turns its children's rotation the other way.
    float r = localRot_;
    for (const Object* o = parent_; o; o = o->parent_) r = o->localRot_ + (o->mirrored_ ? -r : r);
    return wrapDegrees(r);
}

void Object::setRotation(float worldDegrees) {
    const float parentRot = parent_ ? parent_->rotation() : 0.0f;
    const bool parentMirror = parent_ && parent_->mirrored();
    const float rel = worldDegrees - parentRot;
    localRot_ = wrapDegrees(parentMirror ? -rel : rel);
}

Vec2 Object::scale() const {
    Vec2 s{1, 1};
    for (const Object* o = this; o; o = o->parent_) {
        s.x *= o->scale_.x * (o->mirrored_ ? -1.0f : 1.0f);
        s.y *= o->scale_.y;
    }
    return s;
}

Canvas* Object::canvasAbove() const {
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
    c.id = ++nextId;
    colliders.push_back(std::make_unique<Collider>(c));
    return colliders.back().get();
}

void Object::removeCollider(Collider* c) {
    colliders.erase(std::remove_if(colliders.begin(), colliders.end(),
                                   [c](const auto& p) { return p.get() == c; }),
                    colliders.end());
}

Behaviour* Object::attach(std::unique_ptr<Behaviour> b) {
    if (!b->type_) b->type_ = Registry::instance().find(typeid(*b));
    b->object_ = this;
    behaviours_.push_back(std::move(b));
    Behaviour* raw = behaviours_.back().get();
    if (world_->hasEngine()) world_->engine().attached(*raw);
    return raw;
}

void Object::adoptBehaviour(std::unique_ptr<Behaviour> b) {
    b->object_ = this;
    behaviours_.push_back(std::move(b));
}

bool Object::detach(std::string_view className) {
    for (auto it = behaviours_.rbegin(); it != behaviours_.rend(); ++it) {
        Behaviour& b = **it;
        if (!b.detached_ && b.className() == className) {
            b.detached_ = true;
            if (world_->hasEngine()) world_->engine().detached(b);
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
    for (auto it = behaviours_.rbegin(); it != behaviours_.rend(); ++it)
        if (!(*it)->detached_ && (*it)->className() == className) return it->get();
    return nullptr;
}

bool Object::holds(const Behaviour* b) const {
    return std::any_of(behaviours_.begin(), behaviours_.end(),
                       [b](const auto& p) { return p.get() == b; });
}

void Object::keepAcrossScenes() {
    world_->keep(*this);
}

}  // namespace frock
