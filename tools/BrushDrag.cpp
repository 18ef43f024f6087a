/*
 * Swaps the brush's own hint for the webs' hints on a press and back on release.
 */
#include "tools/BrushDrag.h"

const frock::Registered BrushDrag::registration = frock::registerBehaviour<BrushDrag>("BrushDrag");

void BrushDrag::showWebHints(bool shown) const {
    // Calling an empty std::function would throw.
    if (!dirtyWebHints) return;
    for (const std::string& name : dirtyWebHints()) showHint(name, shown);
}

void BrushDrag::pressing() {
    showHint("Indicator (2)", false);
    showWebHints(true);
}

void BrushDrag::releasing() {
    showHint("Indicator (2)", true);
    showWebHints(false);
}
