#pragma once

#include <optional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/driver/Plan.h"

namespace frock {
class Engine;
class Random;
}  // namespace frock

// What the child can do in the decoration, as the screen shows it.
struct DecorationProgress {
    // The choice buttons on screen, by kind, by name.
    std::vector<std::string> buttons, flowers, laces;
    std::string flower;  // the flower on the dress, by name
    frock::Vec2 flowerAt;
    // Where a press takes the flower, from its position; none if it cannot.
    std::optional<frock::Vec2> flowerGrip;
    // The place the flower may stay: its outline in the world, if it has one.
    std::vector<frock::Vec2> target;
    bool nextUsable = false;
};

DecorationProgress decorationProgress(frock::Engine& engine);

// How a child decorates from `seen`: a button, a
// flower and a lace chosen at random, the flower dragged to a random spot
// well inside its target and let go, then the next button.
frock::driver::Plan decorationPlay(const DecorationProgress& seen, frock::Random& choices);
