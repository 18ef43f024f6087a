#include "tools/FlowerDrag.h"

#include "platform/engine/Context.h"

const frock::Registered FlowerDrag::registration =
    frock::registerBehaviour<FlowerDrag>("FlowerDrag");

void FlowerDrag::onPress() {
    grip_.take(*this);
    ActionDownEvent.raise();
}

void FlowerDrag::onDrag() {
    grip_.follow(*this);
    ActionMoveEvent.raise();
}

void FlowerDrag::onRelease() {
    tools::showCursor(*this);
    tweens().localMove(object(), localHome, 0.5f).outliveOwner();
    ActionUpEvent.raise();
}
