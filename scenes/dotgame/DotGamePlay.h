#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/driver/Plan.h"

namespace frock {
class Engine;
}

// What the child sees of the dot game: the dots still to touch (in the
// picture's order), whether the popup still covers the tracer, where the
// tracer can be gripped and where its touching tip is, and whether the
// next button takes a press.
struct DotGameProgress {
    std::vector<frock::Vec2> dotsLeft;
    bool popupShown = false;
    bool nextUsable = false;
    frock::Vec2 grip;  // from the tracer's position to where the finger takes it
    frock::Vec2 tip;   // from the tracer's position to its touching circle
};

DotGameProgress dotGameProgress(frock::Engine& engine);

// How a child plays the dot game on from `done`:
// the tracer taken up and swept round every dot still coloured, let go,
// then the next button.
frock::driver::Plan dotGamePlay(const DotGameProgress& done);
