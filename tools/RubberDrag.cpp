/*
 * Registers the rubber tool by name; DragTool does the dragging.
 */
#include "tools/RubberDrag.h"

const frock::Registered RubberDrag::registration =
    frock::registerBehaviour<RubberDrag>("RubberDrag");
