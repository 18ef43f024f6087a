#include "tools/MopDrag.h"

const frock::Registered MopDrag::registration = frock::registerBehaviour<MopDrag>("MopDrag");

void MopDrag::onPress() {
    tools::setHint(game(), "Indicator", false);
    tools::setHint(game(), "Indicator (1)", true);
    grip_.take(*this);
    ActionDownEvent.raise();
}

void MopDrag::onDrag() {
    grip_.follow(*this);
    ActionMoveEvent.raise();
}

void MopDrag::onRelease() {
    tools::setHint(game(), "Indicator", true);
    tools::setHint(game(), "Indicator (1)", false);
    tools::glideHome(*this, home);
    ActionUpEvent.raise();
}
