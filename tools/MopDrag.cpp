/*
 * Moves the hint between mop and water by swapping two alphas at DragTool's press and release.
 */
#include "tools/MopDrag.h"

const frock::Registered MopDrag::registration = frock::registerBehaviour<MopDrag>("MopDrag");

void MopDrag::pressing() {
    showHint("Indicator", false);
    showHint("Indicator (1)", true);
}

void MopDrag::releasing() {
    showHint("Indicator", true);
    showHint("Indicator (1)", false);
}
