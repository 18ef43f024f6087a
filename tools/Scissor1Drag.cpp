#include "tools/Scissor1Drag.h"

#include "tools/Motion.h"

const frock::Registered Scissor1Drag::registration =
    frock::registerBehaviour<Scissor1Drag>("Scissor1Drag");

void Scissor1Drag::onPress() {
    tools::switchOwnSoundAndAnimation(*this, false);
    grip_.take(*this);
    ActionDownEvent.raise();
}

void Scissor1Drag::onDrag() {
    grip_.follow(*this);
    const frock::Vec3 now = object().position();
    tools::switchOwnSoundAndAnimation(*this, tools::moving(now, previousPosition));
    previousPosition = now;
    ActionMoveEvent.raise();
}

void Scissor1Drag::onRelease() {
    tools::switchOwnSoundAndAnimation(*this, false);
    tools::glideHome(*this, home);
    ActionUpEvent.raise();
}
