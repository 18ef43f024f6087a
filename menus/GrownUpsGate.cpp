#include "menus/GrownUpsGate.h"

#include "menus/ButtonClicks.h"
#include "platform/engine/Context.h"

frock::BehaviourRef<GrownUpsGate> GrownUpsGate::hintShownBy;

const frock::Registered GrownUpsGate::registration =
    frock::registerBehaviour<GrownUpsGate>("GrownUpsGate")
        .stat("hintShownBy", &GrownUpsGate::hintShownBy);

namespace {
// Long enough to read the line after a tap that opened nothing.
constexpr float kHintLinger = 3;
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

bool GrownUpsGate::covered() const {
    const frock::Button* b = object().button.get();
    return !b || !b->interactable || !game().reachable(object());
}

void GrownUpsGate::update() {
    const float dt = game().time().unscaledDeltaTime();
    if (!heldNow()) {
        held_ = 0;
        opened_ = false;
        ring.hide();
        // A lingering line goes early when a dialog or page comes over its
        // button, or greys it: it must not stand over what covers it.
        if (hintLeft_ > 0 && ((hintLeft_ -= dt) <= 0 || covered())) hideHint();
        return;
    }
    if (opened_) return;
    if (held_ == 0) showHint();
    hintLeft_ = kHintLinger;
    keepHintBeside();
    held_ += dt;
    ring.show();
    ring.setFill(held_ / holdSeconds);
    if (held_ >= holdSeconds) open();
}

void GrownUpsGate::showHint() {
    // One line at a time: another gate's, still lingering, gives way.
    if (GrownUpsGate* other = hintShownBy.get(); other && other != this) other->hideHint();
    hintShownBy = this;
    hint.show();
    keepHintBeside();
}

void GrownUpsGate::keepHintBeside() {
    // A line of the button's own stands beside it, upright, even while the
    // button rolls in; a dialog's line stands where the dialog puts it.
    frock::Object* line = hint.get();
    if (!line || line->parent() != &object()) return;
    line->setPosition(object().position() + hintOffset);
    line->setRotation(0);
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
