/*
 * Moves hint hands: keepPointing loops a single tween for each hand, while PointingMotion starts
 * each glide when the last completes.
 */
#include "tools/PointingMotion.h"

#include "platform/scene/Tween.h"

void tools::keepPointing(frock::BehaviourTweens tweens, const std::vector<frock::ObjectRef>& hands,
                         std::span<const HandPointing> pointing, float seconds) {
    for (const HandPointing& p : pointing)
        tweens.move(frock::at(hands, p.hand), p.at, seconds).loops(-1);
}

const frock::Registered PointingMotion::registration =
    frock::registerBehaviour<PointingMotion>("PointingMotion");

void PointingMotion::start() {
    home_ = object().position();
    glide(0);
}

void PointingMotion::glide(std::size_t point) {
    if (path.empty()) return;
    // With two points, glide(2) jumps back to the start and sets out for path[0] again.
    if (point == path.size()) {
        object().setPosition(home_);
        point = 0;
    }
    tweens().move(object(), path[point], seconds).onComplete([this, point] { glide(point + 1); });
}
