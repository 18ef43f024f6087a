#include "tools/ScannerDrag.h"

const frock::Registered ScannerDrag::registration =
    frock::registerBehaviour<ScannerDrag>("ScannerDrag");

void ScannerDrag::onPress() {
    tools::setHint(game(), "Indicator (5)", false);
    tools::setHint(game(), "Indicator (6)", true);
    grip_.take(*this);
    ActionDownEvent.raise();
}

void ScannerDrag::onDrag() {
    grip_.follow(*this);
    ActionMoveEvent.raise();
}

void ScannerDrag::onRelease() {
    tools::setHint(game(), "Indicator (5)", true);
    tools::setHint(game(), "Indicator (6)", false);
    tools::glideHome(*this, home);
    ActionUpEvent.raise();
}
