#include "tools/BrushDrag.h"

const frock::Registered BrushDrag::registration = frock::registerBehaviour<BrushDrag>("BrushDrag");

void BrushDrag::onPress() {
    tools::setHint(game(), "Indicator (2)", false);
    grip_.take(*this);
    ActionDownEvent.raise();
}

void BrushDrag::onDrag() {
    grip_.follow(*this);
    ActionMoveEvent.raise();
}

void BrushDrag::onRelease() {
    tools::setHint(game(), "Indicator (2)", true);
    tools::glideHome(*this, home);
    ActionUpEvent.raise();
}
