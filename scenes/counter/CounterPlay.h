#pragma once

#include <optional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/driver/Plan.h"

namespace frock {
class Engine;
}

// A tool as the finger finds it: where it lies, where its working end is
// (from its position) and where a press takes it; no grip while it cannot
// be taken.
struct CounterTool {
    frock::Vec2 at;
    frock::Vec2 end;
    std::optional<frock::Vec2> grip;
};

// Something still to wipe: where it is and how many more strokes it takes.
struct CounterDirt {
    frock::Vec2 at;
    int strokes = 0;
};

// How far the child has got at the counter, as the screen shows it.
struct CounterProgress {
    bool fresh = true;
    std::optional<CounterDirt> water;
    std::vector<CounterDirt> webs;
    CounterTool mop, brush, scanner, coinTower, receipt;
    bool clean = false;  // the scanner can be taken
    bool bagsStopped = false;
    frock::Vec2 bagsAt;
    bool scanned = false;
    bool towerTakeable = false;
    bool coinsOut = false;  // the customer has put the coins down
    bool paid = false;
    bool handedOver = false;
    frock::Vec2 till{3.65f, -1.95f};
    bool nextUsable = false;
};

CounterProgress counterProgress(frock::Engine& engine);

// How a child plays the counter on from `done`: the mop rubbed over the
// puddle, the brush over each web, the scanner onto the bags, the coins to
// the till, the receipt to the customer, then next.
frock::driver::Plan counterPlay(const CounterProgress& done);
