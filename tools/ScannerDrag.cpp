/*
 * Swaps the two scanner hints when DragTool presses and releases, so that one shows at a time.
 */
#include "tools/ScannerDrag.h"

const frock::Registered ScannerDrag::registration =
    frock::registerBehaviour<ScannerDrag>("ScannerDrag");

void ScannerDrag::pressing() {
    showHint("Indicator (5)", false);
    showHint("Indicator (6)", true);
}

void ScannerDrag::releasing() {
    showHint("Indicator (5)", true);
    showHint("Indicator (6)", false);
}
