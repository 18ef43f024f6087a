#pragma once

#include <memory>

namespace frock {

class Object;

// A handle to an object: reads as empty once the object is removed, so a
// step that uses a missing object simply finds nothing to act on.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(const Object* o);  // NOLINT: a handle converts from what it names
    Object* get() const;
    Object* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }

  private:
    std::weak_ptr<Object> ptr_;
};

}  // namespace frock
