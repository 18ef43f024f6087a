/*
 * Swaps the two receipt hints when DragTool presses and releases, so that one shows at a time.
 */
#include "tools/ReceiptDrag.h"

const frock::Registered ReceiptDrag::registration =
    frock::registerBehaviour<ReceiptDrag>("ReceiptDrag");

void ReceiptDrag::pressing() {
    showHint("Indicator (9)", false);
    showHint("Indicator (10)", true);
}

void ReceiptDrag::releasing() {
    showHint("Indicator (9)", true);
    showHint("Indicator (10)", false);
}
