/*
 * Registers the tool by name; all its motion comes from DragTool.
 */
#include "tools/Drag.h"

const frock::Registered Drag::registration = frock::registerBehaviour<Drag>("Drag");
