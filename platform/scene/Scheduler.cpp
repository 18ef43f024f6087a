#include "platform/scene/Scheduler.h"

#include <algorithm>

#include "platform/scene/Behaviour.h"

namespace frock {

namespace {
// Game time sums of 1/60 steps land a hair under round numbers; this keeps
// a 2 s wait at exactly 120 frames.
constexpr double kSlack = 1e-6;
}  // namespace

void Scheduler::start(Behaviour& owner, Routine r, std::int64_t frame) {
    if (r.done()) return;
    Entry e{&owner, ObjectRef(&owner.object()), std::move(r), frame};
    resume(e, frame);
    if (e.routine.done() || e.cancelled) return;
    (ticking_ ? incoming_ : entries_).push_back(std::move(e));
}

void Scheduler::resume(Entry& e, std::int64_t frame) {
    auto h = e.routine.handle();
    h.promise().waiting = false;
    ++running_;
    const RunningBehaviour running(e.owner);
    h.resume();
    --running_;
    e.waitFrame = frame;
}

void Scheduler::tick(double scaledDelta, std::int64_t frame) {
    ticking_ = true;
    // Index loop: a resumed routine may start others, which wait in incoming_.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.cancelled || e.routine.done() || !e.object) {
            e.cancelled = true;
            continue;
        }
        auto& p = e.routine.handle().promise();
        if (e.waitFrame == frame) continue;  // began waiting this frame
        p.waitLeft -= scaledDelta;
        if (p.waitLeft > kSlack) continue;
        resume(e, frame);
    }
    ticking_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.cancelled || e.routine.done(); }),
                   entries_.end());
    for (auto& e : incoming_) entries_.push_back(std::move(e));
    incoming_.clear();
}

void Scheduler::cancel(const Behaviour& owner) {
    for (auto* list : {&entries_, &incoming_})
        for (auto& e : *list)
            if (e.owner == &owner) e.cancelled = true;
    // Frames of routines that are not running can go now; a running one is
    // only marked, and goes when the tick sweeps it.
    if (running_ == 0 && !ticking_) {
        for (auto* list : {&entries_, &incoming_})
            list->erase(std::remove_if(list->begin(), list->end(),
                                       [](const Entry& e) { return e.cancelled; }),
                        list->end());
    }
}

void Scheduler::clear() {
    entries_.clear();
    incoming_.clear();
}

}  // namespace frock
