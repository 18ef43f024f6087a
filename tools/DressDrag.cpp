/*
 * Registers the dress tool by name; DragTool does the dragging.
 */
#include "tools/DressDrag.h"

const frock::Registered DressDrag::registration = frock::registerBehaviour<DressDrag>("DressDrag");
