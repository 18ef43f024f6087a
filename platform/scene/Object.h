#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Components.h"
#include "platform/scene/ObjectRef.h"

namespace frock {

class Behaviour;
class Object;
class World;

template <class T, class... Kinds>
concept OneOf = (std::same_as<T, Kinds> || ...);

// What the component handles' verbs do, on the handle's object (Handles.cpp).
namespace verbs {
void setInteractable(const ObjectRef& o, bool on);
bool interactable(const ObjectRef& o);
void playSound(const ObjectRef& o);
void playParticles(const ObjectRef& o);
void playOneShot(const ObjectRef& o, std::string_view clip);
void stopSound(const ObjectRef& o);
void enableSound(const ObjectRef& o, bool on);
void enableAnimator(const ObjectRef& o, bool on);
void setFill(const ObjectRef& o, float amount);
void freezeBody(const ObjectRef& o, bool on);
void setVelocity(const ObjectRef& o, Vec2 v);
void driveSurface(const ObjectRef& o, bool on);
}  // namespace verbs

// A handle to one component of an object. Like ObjectRef, every verb does
// nothing when the object or the component is missing; each kind of handle
// has the verbs of its component.
template <class T>
class CompRef {
  public:
    CompRef() = default;
    CompRef(ObjectRef o) : obj_(std::move(o)) {}  // NOLINT
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    Object* object() const { return obj_.get(); }
    const ObjectRef& ref() const { return obj_; }

    // The object's colour alpha (see ObjectRef::setAlpha), shown and hidden.
    void setAlpha(int alpha) const { obj_.setAlpha(alpha); }
    void show() const { obj_.show(); }
    void hide() const { obj_.hide(); }

    // Each verb is for its own kinds of component: used on a handle of another
    // kind, it does not compile. On an empty handle it does nothing.
    // Buttons.
    void setInteractable(bool on) const requires std::same_as<T, Button> {
        verbs::setInteractable(obj_, on);
    }
    bool interactable() const requires std::same_as<T, Button> { return verbs::interactable(obj_); }
    // Sound sources play their clip, particle effects a burst.
    void play() const requires OneOf<T, SoundSource, ParticleEffect> {
        if constexpr (std::same_as<T, SoundSource>)
            verbs::playSound(obj_);
        else
            verbs::playParticles(obj_);
    }
    // Sound sources: play a clip once over others, stop.
    void playOneShot(std::string_view clip) const requires std::same_as<T, SoundSource> {
        verbs::playOneShot(obj_, clip);
    }
    void stop() const requires std::same_as<T, SoundSource> { verbs::stopSound(obj_); }
    // Sound sources and animators: switch on or off.
    void setEnabled(bool on) const requires OneOf<T, SoundSource, Animator> {
        if constexpr (std::same_as<T, SoundSource>)
            verbs::enableSound(obj_, on);
        else
            verbs::enableAnimator(obj_, on);
    }
    // Images: the fill amount, kept within 0..1.
    void setFill(float amount) const requires std::same_as<T, Image> {
        verbs::setFill(obj_, amount);
    }
    // Bodies: held in place from the next step, or let go to fall and be
    // carried; whether they turn is theirs as set up (freezeRotation).
    void freeze() const requires std::same_as<T, Body> { verbs::freezeBody(obj_, true); }
    void free() const requires std::same_as<T, Body> { verbs::freezeBody(obj_, false); }
    // Bodies: a velocity for the next step; the one the last step left.
    void setVelocity(Vec2 v) const requires std::same_as<T, Body> { verbs::setVelocity(obj_, v); }
    Vec2 velocity() const requires std::same_as<T, Body> {
        const Body* b = get();
        return b ? b->velocity() : Vec2{};
    }
    // Colliders: every collider of the object with a surface speed (a belt)
    // carries what lies on it from the next step, or stops.
    void driveSurface(bool on) const requires std::same_as<T, Collider> {
        verbs::driveSurface(obj_, on);
    }

  private:
    ObjectRef obj_;
};

// Element i of an array of handles; an empty handle when i is outside it, so
// a step on a missing element does nothing.
template <class H>
H at(const std::vector<H>& v, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= v.size()) return H{};
    return v[static_cast<std::size_t>(i)];
}

using SpriteRef = CompRef<Sprite>;
using ImageRef = CompRef<Image>;
using TextRef = CompRef<Text>;
using ButtonRef = CompRef<Button>;
using SoundRef = CompRef<SoundSource>;
using EffectRef = CompRef<ParticleEffect>;
using AnimatorRef = CompRef<Animator>;
using CanvasRef = CompRef<Canvas>;
using BodyRef = CompRef<Body>;
using ColliderRef = CompRef<Collider>;

class Object : public std::enable_shared_from_this<Object> {
  public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    // Shown or hidden. A hidden object, or one under a hidden parent, is not
    // drawn, not found by name, takes no press or contact and its behaviours
    // get no per-frame calls.
    bool activeSelf() const { return active_; }
    // Read for every object by every walk of a frame: the cached value is
    // read in place.
    bool active() const { return cacheValid_ ? cache_.active : cached().active; }
    void setActive(bool on);

    // Gone for the rest of the scene; handles read empty at once, the memory
    // goes at the end of the frame.
    void remove();
    bool removed() const { return removed_; }

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    void setParent(Object* parent, bool keepWorldPosition = true);

    // Transform: position, a rotation about the view axis in degrees, a mirror
    // (a half turn about the vertical axis) and a scale.
    // What an object's world values depend on is cached, so each frame costs
    // the same whatever the depth of the tree.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRot_; }
    void setLocalRotation(float deg);
    bool localMirrored() const { return mirrored_; }
    void setMirrored(bool m);
    void turnAboutVertical() { setMirrored(!mirrored_); }
    Vec2 localScale() const { return scale_; }
    void setLocalScale(Vec2 s);

    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;  // world, degrees in (-180, 180]
    void setRotation(float worldDegrees);
    bool mirrored() const;
    Vec2 scale() const;  // world, signed by mirrors
    Vec2 toWorld(Vec2 local) const;
    Vec2 toLocal(Vec2 world) const;

    // True for objects laid out in a canvas (screen space).
    bool inCanvas() const;
    Canvas* canvasAbove() const;

    // Components. Each object has at most one of each kind but colliders.
    std::unique_ptr<Sprite> sprite;
    std::unique_ptr<Image> image;
    std::unique_ptr<Text> text;
    std::unique_ptr<Button> button;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<SoundSource> sound;
    std::unique_ptr<ParticleEffect> particles;
    std::unique_ptr<Animator> animator;
    std::unique_ptr<PickBox> pick;
    std::unique_ptr<Body> body;
    std::vector<std::unique_ptr<Collider>> colliders;
    Collider* addCollider(Collider c);
    void removeCollider(Collider* c);
    Collider* collider() const { return colliders.empty() ? nullptr : colliders.front().get(); }

    template <class T>
    T* component();

    // Behaviours, in the order they were attached.
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    Behaviour* attach(std::unique_ptr<Behaviour> b);
    template <class B>
    B* attach() {
        return static_cast<B*>(attach(std::make_unique<B>()));
    }
    // Removes the behaviour of that class attached last; false if none.
    bool detach(std::string_view className);
    template <class B>
    bool detach();
    Behaviour* find(std::string_view className) const;
    template <class B>
    B* get() const;
    bool holds(const Behaviour* b) const;
    // Adds a behaviour built with its scene, before the scene is running.
    void adoptBehaviour(std::unique_ptr<Behaviour> b);

    // Scene the object belongs to; persistent objects outlive scene changes.
    bool persistent() const { return persistent_; }
    void keepAcrossScenes();

    std::uint64_t serial() const { return serial_; }

    // Changes whenever the world transform or the shown state may have
    // changed: a reader (the physics mirror) that keeps the value it saw,
    // after reading the object, knows a still object costs it no work.
    std::uint64_t moves() const { return moves_; }

  private:
    friend class World;
    friend class Engine;
    void detachFromParent();
    // The cached world values: from the object's local space to the world,
    // its world rotation as offset and sign (a mirror turns the sign), the
    // summed depth and whether every level is shown.
    struct WorldCache {
        float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
        Vec2 t;
        float z = 0;
        float rot = 0, rotSign = 1;
        Vec2 scale{1, 1};
        bool active = true;
    };
    const WorldCache& cached() const;
    // This object and every descendant must recompute their world values.
    void invalidate();
    // Frees behaviours detached during the frame.
    void sweepDetached();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool removed_ = false;
    bool persistent_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 localPos_;
    float localRot_ = 0;
    bool mirrored_ = false;
    Vec2 scale_{1, 1};
    mutable WorldCache cache_;
    mutable bool cacheValid_ = false;
    // Counted with every invalidation: the world values read since the last
    // one are current while it stays.
    std::uint64_t moves_ = 0;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    std::uint64_t serial_ = 0;
};

template <>
inline Sprite* Object::component<Sprite>() {
    return sprite.get();
}
template <>
inline Image* Object::component<Image>() {
    return image.get();
}
template <>
inline Text* Object::component<Text>() {
    return text.get();
}
template <>
inline Button* Object::component<Button>() {
    return button.get();
}
template <>
inline Canvas* Object::component<Canvas>() {
    return canvas.get();
}
template <>
inline SoundSource* Object::component<SoundSource>() {
    return sound.get();
}
template <>
inline ParticleEffect* Object::component<ParticleEffect>() {
    return particles.get();
}
template <>
inline Animator* Object::component<Animator>() {
    return animator.get();
}
template <>
inline Collider* Object::component<Collider>() {
    return collider();
}
template <>
inline Body* Object::component<Body>() {
    return body.get();
}

template <class T>
T* CompRef<T>::get() const {
    Object* o = obj_.get();
    return o ? o->template component<T>() : nullptr;
}

}  // namespace frock
