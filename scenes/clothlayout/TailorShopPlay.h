#pragma once

#include <string>

#include "platform/base/Math.h"

namespace frock {
class Engine;
}

// How far the child has got in the cloth layout, as the screen shows it,
// and where the finger can take hold of each tool. The default is a scene
// just opened.
struct TailorShopProgress {
    bool clothChosen = false;  // a roll has rolled in, or rolls now
    bool tapeOut = false;      // the tape button has been pressed
    bool tapeReached = false;
    bool rubberOut = false;
    int segments = 0;  // traced so far
    bool scissorsOut = false;
    int markers = 0;  // cut so far
    // Offsets from each tool's middle at which a press takes it.
    frock::Vec2 tapeGrip, rubberGrip, scissorsGrip;
};

TailorShopProgress tailorShopProgress(frock::Engine& engine);

// How a child plays the cloth layout on from `done`, as driver script
// lines: choose `cloth` (if none is chosen yet), measure, trace, cut, next.
// The built-in player and the end-to-end test both play it.
std::string tailorShopPlay(int cloth, const TailorShopProgress& done = {});
