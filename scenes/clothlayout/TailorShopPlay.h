#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/driver/Plan.h"

namespace frock {
class Engine;
}

// How far the child has got in the cloth layout, as the screen shows it,
// where the marks lie and where the finger can take hold of each tool.
struct TailorShopProgress {
    bool clothChosen = false;  // a roll has rolled in, or rolls now
    bool tapeOut = false;      // the tape button has been pressed
    bool tapeReached = false;
    bool rubberOut = false;
    int segments = 0;  // traced so far
    bool scissorsOut = false;
    int markers = 0;  // cut so far
    // The line's segments still to trace and the markers still to cut, in
    // their order; the mark the tape roll is pulled to.
    std::vector<frock::Vec2> segmentsLeft, markersLeft;
    frock::Vec2 tapeMark, tapeAt;
    // Where the scissors' blade tips cut, from their middle.
    frock::Vec2 blades;
    // Offsets from each tool's middle at which a press takes it.
    frock::Vec2 tapeGrip, rubberGrip, scissorsGrip;
};

TailorShopProgress tailorShopProgress(frock::Engine& engine);

// How a child plays the cloth layout on from `done`: choose `cloth` (if
// none is chosen yet), measure, trace, cut, next. The built-in player and
// the end-to-end test both play it.
frock::driver::Plan tailorShopPlay(int cloth, const TailorShopProgress& done);
