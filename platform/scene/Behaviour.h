#pragma once

#include <string>
#include <string_view>

#include "platform/scene/EmptyHandles.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace frock {

struct BehaviourType;
class Context;
class BehaviourTweens;
class Engine;

// What a contact notice tells about the other side.
struct Contact {
    ObjectRef other;
    std::string name;
    std::string tag;
};

// A piece of game logic on an object. The engine calls the hooks in a fixed
// order each frame; see Engine.h.
class Behaviour {
  public:
    virtual ~Behaviour();
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    // Public fields, named for the scene file and the driver.
    virtual void bind(Fields&) {}
    // When the behaviour is made (after its fields are filled).
    virtual void awake() {}
    // Before its first frame.
    virtual void start() {}
    virtual void update() {}
    virtual void onPress() {}
    virtual void onDrag() {}
    virtual void onRelease() {}
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    // Each time the interface is drawn (possibly several times a frame).
    virtual void onGui() {}

    Object& object() const { return *object_; }
    // What the behaviour sees of the engine.
    Context& game() const;
    // Tweens that belong to this behaviour (see BehaviourTweens).
    BehaviourTweens tweens() const;
    const BehaviourType& type() const { return *type_; }
    const std::string& className() const;

    // Starts a Timed routine of this behaviour; runs it at once up to its
    // first wait. It ends with the behaviour or its object.
    template <class B>
    void startRoutine(Routine (B::*fn)()) {
        static_assert(std::is_base_of_v<Behaviour, B>);
        run((static_cast<B*>(this)->*fn)());
    }
    // The same by the name it is registered under, for scene files and
    // the driver. An unknown name is logged and ignored.
    void startRoutine(std::string_view name);

    bool detached() const { return detached_; }
    bool started() const { return started_; }

  private:
    void run(Routine r);
    friend class Object;
    friend class World;
    friend class Engine;
    friend struct BehaviourType;
    Object* object_ = nullptr;
    const BehaviourType* type_ = nullptr;
    bool started_ = false;
    bool detached_ = false;
    bool installed_ = false;  // part of a running scene
};

template <class B>
B* Object::get() const {
    for (auto it = behaviours_.rbegin(); it != behaviours_.rend(); ++it)
        if (auto* b = dynamic_cast<B*>(it->get()); b && !b->detached()) return b;
    return nullptr;
}

template <class B>
bool Object::detach() {
    B* b = get<B>();
    return b ? detach(b->className()) : false;
}

// A handle to one behaviour: empty once the behaviour or its object is gone.
template <class B>
class BehaviourRef {
  public:
    BehaviourRef() = default;
    BehaviourRef(B* b) : obj_(b ? &b->object() : nullptr), ptr_(b) {}  // NOLINT
    B* get() const {
        Object* o = obj_.get();
        return (o && o->holds(ptr_) && !ptr_->detached()) ? ptr_ : nullptr;
    }
    B* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    ObjectRef obj_;
    B* ptr_ = nullptr;
};

template <class B>
B* ObjectRef::get() const {
    Object* o = get();
    return o ? o->template get<B>() : nullptr;
}

template <class B>
B* ObjectRef::attach() const {
    Object* o = get();
    if (!o) EmptyHandleWatch::landed(this, "attach");
    return o ? o->template attach<B>() : nullptr;
}

template <class B>
void ObjectRef::detach() const {
    Object* o = get();
    if (!o) EmptyHandleWatch::landed(this, "detach");
    if (o) o->template detach<B>();
}

// The behaviour whose code runs while one of these lives: the engine marks
// each call it makes into a behaviour, so a verb on an empty handle can be
// told whose it was.
class RunningBehaviour {
  public:
    explicit RunningBehaviour(const Behaviour* b) : outer_(current_) { current_ = b; }
    ~RunningBehaviour() { current_ = outer_; }
    RunningBehaviour(const RunningBehaviour&) = delete;
    RunningBehaviour& operator=(const RunningBehaviour&) = delete;
    static const Behaviour* current() { return current_; }

  private:
    const Behaviour* outer_;
    static inline const Behaviour* current_ = nullptr;
};

}  // namespace frock
