#pragma once

#include <optional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/driver/Plan.h"

namespace frock {
class Engine;
}

// How far the child has got in the stitching, as the screen shows it.
struct StitchingProgress {
    // The dots still to stitch, in their order round the seam.
    std::vector<frock::Vec2> dotsLeft;
    frock::Vec2 needleAt{2, -0.4f};
    // Where a press takes the needle, from its tip; none while it is put away.
    std::optional<frock::Vec2> needleGrip = frock::Vec2{};
    bool nextUsable = false;
};

StitchingProgress stitchingProgress(frock::Engine& engine);

// How a child stitches on from `done`: the needle
// taken from its cushion and run round the seam through every dot left,
// then the next button.
frock::driver::Plan stitchingPlay(const StitchingProgress& done);
