#include "menus/GrownUpsGate.h"

#include <algorithm>

#include "menus/ButtonClicks.h"
#include "platform/engine/Context.h"

frock::BehaviourRef<GrownUpsGate> GrownUpsGate::hintShownBy;

const frock::Registered GrownUpsGate::registration =
    frock::registerBehaviour<GrownUpsGate>("GrownUpsGate");

namespace {
// Long enough to read the line after a tap that opened nothing.
constexpr float kHintLinger = 3;
// The line keeps clear of the screen's edges and of the banner's strip.
constexpr float kHintMaxX = 2.6f;
constexpr float kHintMaxY = 2.3f;
}  // namespace

void GrownUpsGate::awake() {
    // The button goes on naming what it does (for readers and the driver),
    // but its taps no longer reach those operations: the gate runs its own
    // copy when a hold completes.
    if (frock::Button* b = object().button.get()) {
        clicks_ = b->onClick;
        for (frock::Click& c : b->onClick) c.target = frock::ObjectRef();
    }
    ring.setFill(0);
    ring.hide();
}

bool GrownUpsGate::heldNow() const {
    const frock::Button* b = object().button.get();
    return b && b->interactable && game().input().heldWidget() == frock::ObjectRef(object());
}

void GrownUpsGate::update() {
    const float dt = game().time().unscaledDeltaTime();
    if (!heldNow()) {
        held_ = 0;
        opened_ = false;
        ring.hide();
        if (hintLeft_ > 0 && (hintLeft_ -= dt) <= 0) hideHint();
        return;
    }
    if (opened_) return;
    if (held_ == 0) showHint();
    hintLeft_ = kHintLinger;
    held_ += dt;
    ring.show();
    ring.setFill(held_ / holdSeconds);
    if (held_ >= holdSeconds) open();
}

void GrownUpsGate::showHint() {
    const frock::Vec3 at = object().position() + hintOffset;
    hint.setPosition({std::clamp(at.x, -kHintMaxX, kHintMaxX), std::min(at.y, kHintMaxY), at.z});
    hint.show();
    hintShownBy = this;
}

void GrownUpsGate::hideHint() {
    hintLeft_ = 0;
    if (hintShownBy.get() == this) hint.hide();
}

void GrownUpsGate::open() {
    opened_ = true;
    ring.hide();
    hideHint();
    game().trace("gate_opened", "seconds", static_cast<long long>(holdSeconds));
    runClicks(clicks_);
}
