/*
 * Registers the frock tool by name; DragTool does the dragging.
 */
#include "tools/FrockDrag.h"

const frock::Registered FrockDrag::registration = frock::registerBehaviour<FrockDrag>("FrockDrag");
