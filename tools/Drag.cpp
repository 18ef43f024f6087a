#include "tools/Drag.h"

const frock::Registered Drag::registration = frock::registerBehaviour<Drag>("Drag");

void Drag::onPress() {
    grip_.take(*this);
    ActionDownEvent.raise();
}

void Drag::onDrag() {
    grip_.follow(*this);
    ActionMoveEvent.raise();
}

void Drag::onRelease() {
    tools::glideHome(*this, home);
    ActionUpEvent.raise();
}
