/*
 * Registers these scissors by name; without a home, no glide starts.
 */
#include "tools/ScissorDrag.h"

const frock::Registered ScissorDrag::registration =
    frock::registerBehaviour<ScissorDrag>("ScissorDrag");
