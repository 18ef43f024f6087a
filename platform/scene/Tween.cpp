#include "platform/scene/Tween.h"

#include <algorithm>

#include "platform/scene/Behaviour.h"
#include "platform/scene/EmptyHandles.h"

namespace frock {

namespace {
// Sums of 1/60 steps land a hair under round durations.
constexpr float kSlack = 1e-5f;
constexpr std::size_t kMostSpare = 64;
}  // namespace

Tween& Tween::loops(int count) {
    if (s_) s_->loops = count == 0 ? 1 : count;
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (s_) s_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::ownedBy(const Behaviour& b) {
    if (s_) {
        s_->owner = &b;
        s_->setter = &b;
    }
    return *this;
}

Tween& Tween::outliveOwner() {
    if (s_) s_->owner = nullptr;
    return *this;
}

void Tween::kill() {
    if (s_) s_->killed = true;
}

std::shared_ptr<TweenState> Tweens::fresh() {
    // Room for the spares is made with the first tween, as a scene starts.
    if (spare_.capacity() == 0) spare_.reserve(kMostSpare);
    if (spare_.empty()) return std::make_shared<TweenState>();
    std::shared_ptr<TweenState> s = std::move(spare_.back());
    spare_.pop_back();
    *s = TweenState{};
    return s;
}

Tween Tweens::add(TweenKind k, Object& o, Vec3 to, float duration, float by) {
    std::shared_ptr<TweenState> s = fresh();
    s->kind = k;
    s->target = ObjectRef(&o);
    s->to = to;
    s->by = by;
    s->duration = duration < 0 ? 0 : duration;
    s->id = ++nextId_;
    if (s->duration <= 0) {
        // At once; it still completes (and runs its action) at the next step.
        begin(*s);
        apply(*s, 1);
    }
    list_.push_back(s);
    return Tween(std::move(s));
}

void Tweens::begin(TweenState& t) {
    t.begun = true;
    Object* o = t.target.get();
    if (!o) return;
    switch (t.kind) {
        case TweenKind::Move:
            t.from = o->position();
            break;
        case TweenKind::LocalMove:
            t.from = o->localPosition();
            break;
        case TweenKind::RotateBy:
            // Local rotation is kept unwrapped while turning so that a turn
            // of 360 really goes all the way round.
            t.from = {o->localRotation(), 0, 0};
            t.to = {t.from.x + t.by, 0, 0};
            break;
        case TweenKind::Fill:
            t.from = {o->image ? o->image->fill() : 0.0f, 0, 0};
            break;
    }
}

Tween Tweens::move(Object& o, Vec3 to, float duration) {
    return add(TweenKind::Move, o, to, duration);
}

Tween Tweens::localMove(Object& o, Vec3 to, float duration) {
    return add(TweenKind::LocalMove, o, to, duration);
}

Tween Tweens::rotateBy(Object& o, float degrees, float duration) {
    return add(TweenKind::RotateBy, o, {}, duration, degrees);
}

Tween Tweens::fill(Object& o, float to, float duration) {
    return add(TweenKind::Fill, o, {to, 0, 0}, duration);
}

void Tweens::stop(const Object& o, TweenKind kind) {
    for (auto& s : list_)
        if (s->kind == kind && s->target.get() == &o) s->killed = true;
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
        auto s = list_[i];
        TweenState& t = *s;
        if (t.killed) continue;
        if (!t.target) {
            t.killed = true;
            continue;
        }
        if (!t.begun) begin(t);
        t.elapsed += dt;
        bool finished = false;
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
                auto fn = std::move(t.onComplete);
                const RunningBehaviour running(t.setter);
                fn();
            }
        }
    }
    // Compacted by hand: a library partition would allocate a buffer.
    std::size_t kept = 0;
    for (std::shared_ptr<TweenState>& s : list_) {
        if (!s->killed) {
            if (&list_[kept] != &s) list_[kept] = std::move(s);
            ++kept;
        } else if (s.use_count() == 1 && spare_.size() < kMostSpare) {
            spare_.push_back(std::move(s));
        }
    }
    list_.resize(kept);
}

void Tweens::forgetBehaviour(const Behaviour& b) {
    for (auto& s : list_) {
        if (s->owner == &b) s->killed = true;
        if (s->setter == &b) {
            s->setter = nullptr;
            s->onComplete = nullptr;
        }
    }
}

Tween BehaviourTweens::owned(Tween t) {
    return t.ownedBy(owner_);
}

Object* BehaviourTweens::target(const ObjectRef& o, const char* verb) {
    Object* obj = o.get();
    if (!obj) EmptyHandleWatch::landed(&o, verb);
    return obj;
}

Tween BehaviourTweens::move(const ObjectRef& o, Vec3 to, float duration) {
    Object* obj = target(o, "tweens().move");
    return obj ? owned(t_.move(*obj, to, duration)) : Tween();
}

Tween BehaviourTweens::localMove(const ObjectRef& o, Vec3 to, float duration) {
    Object* obj = target(o, "tweens().localMove");
    return obj ? owned(t_.localMove(*obj, to, duration)) : Tween();
}

Tween BehaviourTweens::rotateBy(const ObjectRef& o, float degrees, float duration) {
    Object* obj = target(o, "tweens().rotateBy");
    return obj ? owned(t_.rotateBy(*obj, degrees, duration)) : Tween();
}

Tween BehaviourTweens::fill(const ObjectRef& o, float to, float duration) {
    Object* obj = target(o, "tweens().fill");
    return obj ? owned(t_.fill(*obj, to, duration)) : Tween();
}

void BehaviourTweens::stop(const ObjectRef& o, TweenKind kind) {
    if (Object* obj = target(o, "tweens().stop")) t_.stop(*obj, kind);
}

}  // namespace frock
