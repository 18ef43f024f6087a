#include "tools/CoinDrag.h"

const frock::Registered CoinDrag::registration = frock::registerBehaviour<CoinDrag>("CoinDrag");

void CoinDrag::onPress() {
    tools::setHint(game(), "Indicator (7)", false);
    tools::setHint(game(), "Indicator (8)", true);
    grip_.take(*this);
    ActionDownEvent.raise();
}

void CoinDrag::onDrag() {
    grip_.follow(*this);
    ActionMoveEvent.raise();
}

void CoinDrag::onRelease() {
    tools::setHint(game(), "Indicator (7)", true);
    tools::setHint(game(), "Indicator (8)", false);
    tools::glideHome(*this, home);
    ActionUpEvent.raise();
}
