#pragma once

#include <memory>
#include <string_view>

#include "platform/base/Math.h"

namespace frock {

class Object;

// A handle to an object: reads as empty once the object is removed, so a
// step that uses a missing object simply finds nothing to act on. Every verb
// does nothing on an empty handle and queries read as nothing there.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(const Object* o);                    // NOLINT: a handle converts from what it names
    ObjectRef(const Object& o) : ObjectRef(&o) {}  // NOLINT
    Object* get() const;
    Object* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }

    // Colour alpha on the 0-255 scale, for the sprite, image and text label
    // alike: 255 shown, 0 transparent (still touched by contacts, never
    // pressed by the finger).
    void setAlpha(int alpha) const;
    void show() const { setActive(true); }
    void hide() const { setActive(false); }
    void setActive(bool on) const;
    void remove() const;

    Vec3 position() const;  // the origin when empty
    void setPosition(Vec3 world) const;
    void setRotation(float worldDegrees) const;

    // Behaviours: defined in Behaviour.h.
    template <class B>
    B* get() const;
    template <class B>
    bool has() const {
        return get<B>() != nullptr;
    }
    template <class B>
    B* attach() const;
    template <class B>
    void detach() const;

  private:
    std::weak_ptr<Object> ptr_;
};

}  // namespace frock
