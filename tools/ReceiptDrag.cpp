#include "tools/ReceiptDrag.h"

const frock::Registered ReceiptDrag::registration =
    frock::registerBehaviour<ReceiptDrag>("ReceiptDrag");

void ReceiptDrag::onPress() {
    tools::setHint(game(), "Indicator (9)", false);
    tools::setHint(game(), "Indicator (10)", true);
    grip_.take(*this);
    ActionDownEvent.raise();
}

void ReceiptDrag::onDrag() {
    grip_.follow(*this);
    ActionMoveEvent.raise();
}

void ReceiptDrag::onRelease() {
    tools::setHint(game(), "Indicator (9)", true);
    tools::setHint(game(), "Indicator (10)", false);
    tools::glideHome(*this, home);
    ActionUpEvent.raise();
}
