/*
 * Animates object properties over time. The starters record the present value as `from` and put a
 * shared state in `list_`; the returned `Tween` handle edits that same state. `tick` advances each
 * live state, applies the eased value and runs completion actions. Ending a tween only marks it
 * killed, and the next sweep in `tick` removes it.
 */
#include "platform/engine/Tween.h"

#include <algorithm>

namespace frock {

namespace {
// Sums of 1/60 steps land a hair under round durations.
constexpr float kSlack = 1e-5f;
}  // namespace

// A negative count repeats without end; 0 is taken as 1.
Tween& Tween::loops(int count) {
    if (s_) s_->loops = count == 0 ? 1 : count;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (s_) s_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::ownedBy(const Behaviour& b) {
    if (s_) s_->owner = &b;
    return *this;
}

// The property stays at its present value and the completion action does not run.
void Tween::kill() {
    if (s_) s_->killed = true;
}

Tween Tweens::add(TweenKind k, Object& o, Vec3 from, Vec3 to, float duration) {
    auto s = std::make_shared<TweenState>();
    s->kind = k;
    s->target = ObjectRef(&o);
    s->from = from;
    s->to = to;
    s->duration = duration < 0 ? 0 : duration;
    s->id = ++nextId_;
    list_.push_back(s);
    return Tween(std::move(s));
}

Tween Tweens::move(Object& o, Vec3 to, float duration) {
    return add(TweenKind::Move, o, o.position(), to, duration);
}

Tween Tweens::localMove(Object& o, Vec3 to, float duration) {
    return add(TweenKind::LocalMove, o, o.localPosition(), to, duration);
}

Tween Tweens::rotateBy(Object& o, float degrees, float duration) {
    // Local rotation is kept unwrapped while turning so that a turn of 360
    // really goes all the way round.
    const float start = o.localRotation();
    return add(TweenKind::RotateBy, o, {start, 0, 0}, {start + degrees, 0, 0}, duration);
}

Tween Tweens::fill(Object& o, float to, float duration) {
    // Without an image the tween still runs its full time and completes, but `apply` changes
    // nothing.
    const float from = o.image ? o.image->fill() : 0.0f;
    return add(TweenKind::Fill, o, {from, 0, 0}, {to, 0, 0}, duration);
}

void Tweens::apply(TweenState& t, float e) {
    Object* o = t.target.get();
    if (!o) return;
    switch (t.kind) {
        case TweenKind::Move:
            o->setPosition(lerp(t.from, t.to, e));
            break;
        case TweenKind::LocalMove:
            o->setLocalPosition(lerp(t.from, t.to, e));
            break;
        case TweenKind::RotateBy:
            o->setLocalRotation(t.from.x + (t.to.x - t.from.x) * e);
            break;
        case TweenKind::Fill:
            if (o->image) o->image->setFill(t.from.x + (t.to.x - t.from.x) * e);
            break;
    }
}

void Tweens::tick(float dt) {
    // Index loop: completion actions may start new tweens, which begin next frame.
    const std::size_t n = list_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy of the pointer, since a completion action that adds a tween can reallocate
        // `list_` while `t` is in use.
        auto s = list_[i];
        TweenState& t = *s;
        if (t.killed) continue;
        if (!t.target) {
            t.killed = true;
            continue;
        }
        t.elapsed += dt;
        bool finished = false;
        // One long frame may cover several loops. With duration 0.5, three loops and 1.2 elapsed,
        // two loops are counted, 0.2 is carried over and the third is drawn at 0.4 of its length.
        while (true) {
            if (t.duration <= 0 || t.elapsed + kSlack >= t.duration) {
                apply(t, 1);
                ++t.loopsDone;
                if (t.loops >= 0 && t.loopsDone >= t.loops) {
                    finished = true;
                    break;
                }
                // Restart: back to the start, carrying the overshoot.
                t.elapsed = t.duration > 0 ? t.elapsed - t.duration : 0;
                if (t.duration <= 0) break;  // an endless zero-length tween holds its end
                if (t.elapsed + kSlack < t.duration) {
                    apply(t, easeOutQuad(t.elapsed / t.duration));
                    break;
                }
            } else {
                apply(t, easeOutQuad(t.elapsed / t.duration));
                break;
            }
        }
        if (finished) {
            t.killed = true;
            if (t.onComplete) {
                // Moved out so that what the action captured is freed after it runs, even if a
                // handle keeps the state alive.
                auto fn = std::move(t.onComplete);
                fn();
            }
        }
    }
    // Erasing waits until the loop is over, so indices hold while actions run.
    list_.erase(std::remove_if(list_.begin(), list_.end(), [](const auto& s) { return s->killed; }),
                list_.end());
}

// Marking alone is enough even from inside a completion action: tweens later in that `tick` are
// then skipped.
void Tweens::killOwnedBy(const Behaviour& b) {
    for (auto& s : list_)
        if (s->owner == &b) s->killed = true;
}

}  // namespace frock
