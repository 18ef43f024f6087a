#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/driver/Plan.h"

namespace frock {
class Engine;
}

// How far the child has got in the cutting, as the screen shows it.
struct CuttingProgress {
    int next = 0;                   // the dot to cut next; all cut at DotCollision::kDots
    std::vector<frock::Vec2> dots;  // where each dot lies, in cutting order
    frock::Vec2 scissors;           // where the scissors lie
    frock::Vec2 grip;               // where a press takes them, from their middle
    frock::Vec2 middle;             // a point inside the frock, clear of every dot
};

CuttingProgress cuttingProgress(frock::Engine& engine);

// How a child cuts on from `done`: the scissors
// taken up where a press takes them, brought in from inside the frock with
// the point held put on the ringed dot, swept from dot to dot to the last,
// then the next button.
frock::driver::Plan cuttingPlay(const CuttingProgress& done);
