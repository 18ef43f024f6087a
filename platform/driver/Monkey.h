#pragma once

#include <vector>

#include "platform/driver/Plan.h"
#include "platform/engine/App.h"

namespace frock {
class Engine;
}

namespace frock::driver {

// A child at the screen with no idea what the game wants: each event is a
// tap, a drag (let go or not), a press anywhere, the back key, a pause or,
// now and then, a jump to another scene. Events aim at what the finger can
// reach on screen more often than at empty space, so they find the buttons
// and tools a real child finds.
class Monkey {
  public:
    // The moves of one event, drawn from `dice`, for the screen as it is.
    static Plan event(Random& dice, Engine& engine, const std::vector<int>& gotoNumbers);
};

}  // namespace frock::driver
