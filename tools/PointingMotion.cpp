#include "tools/PointingMotion.h"

#include "platform/scene/Tween.h"

const frock::Registered PointingMotion::registration =
    frock::registerBehaviour<PointingMotion>("PointingMotion");

void PointingMotion::start() {
    home_ = object().position();
    glide(0);
}

void PointingMotion::glide(std::size_t point) {
    if (path.empty()) return;
    if (point == path.size()) {
        object().setPosition(home_);
        point = 0;
    }
    tweens().move(object(), path[point], seconds).onComplete([this, point] { glide(point + 1); });
}
