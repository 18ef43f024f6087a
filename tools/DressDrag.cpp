#include "tools/DressDrag.h"

const frock::Registered DressDrag::registration = frock::registerBehaviour<DressDrag>("DressDrag");

void DressDrag::onPress() {
    grip_.take(*this);
    ActionDownEvent.raise();
}

void DressDrag::onDrag() {
    grip_.follow(*this);
    ActionMoveEvent.raise();
}

void DressDrag::onRelease() {
    tools::glideHome(*this, home);
    ActionUpEvent.raise();
}
