/*
 * Registers the behaviour that hides a tool's hint on a press.
 */
#include "tools/HintUntilTaken.h"

const frock::Registered HintUntilTaken::registration =
    frock::registerBehaviour<HintUntilTaken>("HintUntilTaken");
