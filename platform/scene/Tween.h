#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Object.h"

namespace frock {

class Behaviour;

// The easing every tween uses: quick at first, gentle at the end.
inline float easeOutQuad(float t) {
    return 1 - (1 - t) * (1 - t);
}

enum class TweenKind { Move, LocalMove, RotateBy, Fill };

struct TweenState {
    TweenKind kind;
    ObjectRef target;
    const Behaviour* owner = nullptr;   // the tween ends with it, if set
    const Behaviour* setter = nullptr;  // the completion action ends with it
    bool begun = false;                 // `from` taken (at the first step)
    Vec3 from, to;                      // positions; x holds an angle or a fill
    float by = 0;                       // RotateBy: the turn, added to `from`
    float duration = 0;
    float elapsed = 0;
    int loops = 1;  // -1: endless
    int loopsDone = 0;
    std::function<void()> onComplete;
    bool killed = false;
    std::uint64_t id = 0;
};

// A handle to a running tween, for setting loops and a completion action.
// Empty (every call does nothing) when its object was missing.
//
// Two rules every tween keeps: it takes its start value when it starts (its
// first step, not when it is made), so steps taken in between are not
// undone; and a tween of 0 s applies its end value at once.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}
    Tween& loops(int count);  // -1 for endless, restarting from the start each time
    // Runs when the tween completes, unless the behaviour that started the
    // tween has gone by then.
    Tween& onComplete(std::function<void()> fn);
    Tween& ownedBy(const Behaviour& b);
    // A tween started by a behaviour ends with it; this one runs on after
    // the behaviour has gone (its completion action does not).
    Tween& outliveOwner();
    void kill();
    bool active() const { return s_ && !s_->killed; }

  private:
    std::shared_ptr<TweenState> s_;
};

class Tweens {
  public:
    Tween move(Object& o, Vec3 to, float duration);
    Tween localMove(Object& o, Vec3 to, float duration);
    Tween rotateBy(Object& o, float degrees, float duration);
    // Needs an image on the object; does nothing otherwise.
    Tween fill(Object& o, float to, float duration);

    // Stops the running tweens of that kind on the object, where they are.
    void stop(const Object& o, TweenKind kind);
    void tick(float scaledDelta);
    // The behaviour is going: its tweens end, and so do the completion
    // actions it set on tweens that outlive it.
    void forgetBehaviour(const Behaviour& b);
    void clear() {
        list_.clear();
        spare_.clear();
    }
    std::size_t size() const { return list_.size(); }

  private:
    Tween add(TweenKind k, Object& o, Vec3 to, float duration, float by = 0);
    static void begin(TweenState& t);
    void apply(TweenState& t, float eased);
    std::shared_ptr<TweenState> fresh();
    std::vector<std::shared_ptr<TweenState>> list_;
    // Finished states no handle holds any more, made fresh again for the
    // next tween: a hint that glides leg after leg allocates nothing.
    std::vector<std::shared_ptr<TweenState>> spare_;
    std::uint64_t nextId_ = 0;
};

// The tweens a behaviour starts: each belongs to the behaviour (it ends when
// the behaviour or the object goes) unless it is told to outlive it. An empty
// object handle starts nothing.
class BehaviourTweens {
  public:
    BehaviourTweens(Tweens& t, const Behaviour& owner) : t_(t), owner_(owner) {}
    Tween move(const ObjectRef& o, Vec3 to, float duration);
    Tween localMove(const ObjectRef& o, Vec3 to, float duration);
    Tween rotateBy(const ObjectRef& o, float degrees, float duration);
    Tween fill(const ObjectRef& o, float to, float duration);
    void stop(const ObjectRef& o, TweenKind kind);

  private:
    Tween owned(Tween t);
    // The handle's object, or null, with the verb told to the watch.
    static Object* target(const ObjectRef& o, const char* verb);
    Tweens& t_;
    const Behaviour& owner_;
};

}  // namespace frock
