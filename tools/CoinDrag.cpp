/*
 * Swaps the two coin hints at DragTool's press and release; showHint does it through alpha.
 */
#include "tools/CoinDrag.h"

const frock::Registered CoinDrag::registration = frock::registerBehaviour<CoinDrag>("CoinDrag");

void CoinDrag::pressing() {
    showHint("Indicator (7)", false);
    showHint("Indicator (8)", true);
}

void CoinDrag::releasing() {
    showHint("Indicator (7)", true);
    showHint("Indicator (8)", false);
}
