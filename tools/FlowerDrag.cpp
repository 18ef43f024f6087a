#include "tools/FlowerDrag.h"

#include "platform/scene/Object.h"
#include "platform/scene/Tween.h"

const frock::Registered FlowerDrag::registration =
    frock::registerBehaviour<FlowerDrag>("FlowerDrag");

void FlowerDrag::releasing() {
    homeward_ = !(placing && placing());
    // Taken up again while still gliding home and dropped where it may
    // stay: the old glide would carry it off from there.
    if (!homeward_) tweens().stop(frock::ObjectRef(object()), frock::TweenKind::LocalMove);
}

std::optional<tools::Home> FlowerDrag::returnTo() const {
    if (!homeward_) return std::nullopt;
    return tools::Home{localHome, true};
}

frock::Vec3 FlowerDrag::restingPlace() const {
    return homeward_ ? localHome : object().localPosition();
}
