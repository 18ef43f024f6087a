#pragma once

#include "platform/base/Math.h"

// What the child has chosen so far this run, for every later scene to read:
// kept for the rest of the run, never saved, back to these defaults at each
// fresh run. Each is written only by the scene that asks for it, which also
// registers it for the driver's `state` under its own name (beside).
struct PlayerChoices {
    // The customer, 0 to 3, picked in the animal selection; 0 again each
    // time that scene starts. "SelectAnimal.number".
    static int animal;
    // The cloth, 0 to 4, laid out in the tailor shop; set on leaving it.
    // "LayoutSheet.value".
    static int cloth;
    // The button, flower and lace pictures put on the dress in the
    // decoration; 0 again each time that scene starts. "DressDecoration.db",
    // "DressDecoration.df", "DressDecoration.dl".
    static int button, flower, lace;
    // Where the flower was left on the dress (local to it) when the child
    // went on from the decoration. "DressDecoration.x".
    static frock::Vec3 flowerPlace;
};
