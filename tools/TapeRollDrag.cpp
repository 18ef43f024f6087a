#include "tools/TapeRollDrag.h"

#include "tools/Motion.h"

const frock::Registered TapeRollDrag::registration =
    frock::registerBehaviour<TapeRollDrag>("TapeRollDrag");

void TapeRollDrag::onPress() {
    tools::switchSound(game(), ads.object(), true);
    grip_.take(*this);
    ActionDownEvent.raise();
}

void TapeRollDrag::onDrag() {
    const frock::Vec3 q = grip_.target(*this);
    if (q.x < minX) {
        object().setPosition({q.x, kRollY, 0});
        // Equal limits would leave no length to fill along.
        if (maxX != minX) {
            diff = (q.x - minX) / (maxX - minX);
            if (frock::Image* im = tape.get()) im->setFill(diff);
        }
    }
    const frock::Vec3 now = object().position();
    tools::switchSound(game(), ads.object(), tools::moving(now, previousPosition));
    previousPosition = now;
    ActionMoveEvent.raise();
}

void TapeRollDrag::onRelease() {
    tools::showCursor(*this);
    tools::switchSound(game(), ads.object(), false);
    ActionUpEvent.raise();
}
