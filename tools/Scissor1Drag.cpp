/*
 * Registers these scissors by name; ScissorsTool does the snipping, DragTool the glide.
 */
#include "tools/Scissor1Drag.h"

const frock::Registered Scissor1Drag::registration =
    frock::registerBehaviour<Scissor1Drag>("Scissor1Drag");
