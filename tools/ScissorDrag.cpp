#include "tools/ScissorDrag.h"

#include "tools/Motion.h"

const frock::Registered ScissorDrag::registration =
    frock::registerBehaviour<ScissorDrag>("ScissorDrag");

void ScissorDrag::onPress() {
    tools::switchOwnSoundAndAnimation(*this, false);
    grip_.take(*this);
    ActionDownEvent.raise();
}

void ScissorDrag::onDrag() {
    grip_.follow(*this);
    const frock::Vec3 now = object().position();
    tools::switchOwnSoundAndAnimation(*this, tools::moving(now, previousPosition));
    previousPosition = now;
    ActionMoveEvent.raise();
}

void ScissorDrag::onRelease() {
    tools::showCursor(*this);
    tools::switchOwnSoundAndAnimation(*this, false);
    ActionUpEvent.raise();
}
