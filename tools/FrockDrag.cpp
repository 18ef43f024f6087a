#include "tools/FrockDrag.h"

const frock::Registered FrockDrag::registration = frock::registerBehaviour<FrockDrag>("FrockDrag");

void FrockDrag::onPress() {
    grip_.take(*this);
    ActionDownEvent.raise();
}

void FrockDrag::onDrag() {
    grip_.follow(*this);
    ActionMoveEvent.raise();
}

void FrockDrag::onRelease() {
    tools::glideHome(*this, home);
    ActionUpEvent.raise();
}
