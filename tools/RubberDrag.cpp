#include "tools/RubberDrag.h"

const frock::Registered RubberDrag::registration =
    frock::registerBehaviour<RubberDrag>("RubberDrag");

void RubberDrag::onPress() {
    grip_.take(*this);
    ActionDownEvent.raise();
}

void RubberDrag::onDrag() {
    grip_.follow(*this);
    ActionMoveEvent.raise();
}

void RubberDrag::onRelease() {
    tools::glideHome(*this, home);
    ActionUpEvent.raise();
}
