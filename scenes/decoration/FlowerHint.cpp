#include "scenes/decoration/FlowerHint.h"

#include <cmath>

#include "scenes/decoration/FlowerCollision.h"
#include "tools/FlowerDrag.h"

const frock::Registered FlowerHint::registration =
    frock::registerBehaviour<FlowerHint>("FlowerHint");

namespace {
// A flower let go on the skirt no further than this from where it was
// taken up was only tapped (a fingertip wobbles a few pixels): the child has
// not yet found it can be moved. Any move beyond it, however short, is one.
constexpr float kTapWobble = 0.03f;
}  // namespace

void FlowerHint::start() {
    drag_ = flower.get<FlowerDrag>();
    if (!drag_) return;
    // The flower may outlast the hand (a scene that removes it): the
    // handlers then find no hint and do nothing.
    const frock::BehaviourRef<FlowerHint> self(this);
    drag_->ActionDownEvent.subscribe(tools::Notification::handler([self] {
        if (FlowerHint* h = self.get()) h->taken();
    }));
    drag_->ActionUpEvent.subscribe(tools::Notification::handler([self] {
        if (FlowerHint* h = self.get()) h->letGo();
    }));
}

// The next button takes the flower's drag away: nothing is left to show.
void FlowerHint::update() {
    if (drag_) return;
    show(false);
    then.setAlpha(0);
}

void FlowerHint::taken() {
    takenAt_ = flower.position();
    show(false);
}

// Raised after the drag has decided: on the skirt the flower stays, so
// `placing` still says where it was let go.
void FlowerHint::letGo() {
    const frock::Vec3 at = flower.position();
    if (FlowerCollision::placing && std::hypot(at.x - takenAt_.x, at.y - takenAt_.y) > kTapWobble)
        placed_ = true;
    show(!placed_);
    if (placed_) then.setAlpha(255);
}
