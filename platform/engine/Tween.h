#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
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
    const Behaviour* owner = nullptr;  // ends with it, if set
    Vec3 from, to;                     // positions; x holds an angle or a fill
    float duration = 0;
    float elapsed = 0;
    int loops = 1;  // -1: endless
    int loopsDone = 0;
    std::function<void()> onComplete;
    bool killed = false;
    std::uint64_t id = 0;
};

// A handle to a running tween, for setting loops and a completion action.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}
    Tween& loops(int count);  // -1 for endless, restarting from the start each time
    Tween& onComplete(std::function<void()> fn);
    Tween& ownedBy(const Behaviour& b);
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

    void tick(float scaledDelta);
    void killOwnedBy(const Behaviour& b);
    void clear() { list_.clear(); }
    std::size_t size() const { return list_.size(); }

  private:
    Tween add(TweenKind k, Object& o, Vec3 from, Vec3 to, float duration);
    void apply(TweenState& t, float eased);
    std::vector<std::shared_ptr<TweenState>> list_;
    std::uint64_t nextId_ = 0;
};

}  // namespace frock
