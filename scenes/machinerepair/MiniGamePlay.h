#pragma once

#include <array>

#include "platform/base/Math.h"
#include "platform/driver/Plan.h"

namespace frock {
class Engine;
}

// How far the child has got in the machine repair, as the screen shows it,
// and where its repairs are made.
struct MiniGameProgress {
    std::array<bool, 4> nutOff{};  // by nut, 0 to 3
    bool lidAway = false;          // it has finished sliding off
    bool soldered = false;
    bool gearChanged = false;  // the gear-change button has been pressed
    bool gearShown = false;    // the cracked gear has gone and the new one shows
    bool gearFitted = false;
    bool machineStarted = false;
    bool lidBack = false;           // it has finished closing again
    std::array<bool, 4> nutBack{};  // by nut, 0 to 3
    frock::Vec2 gearGrip;           // where a press takes the new gear
    frock::Vec2 crackAt, slotAt;    // the crack to solder, the new gear's slot
    frock::Vec2 ironTip;            // where the iron solders, from its middle
};

MiniGameProgress miniGameProgress(frock::Engine& engine);

// How a child plays the machine repair on from `done`, as driver script
// lines: the nuts off, solder, new gear, the switch, the nuts back on, next.
// The built-in player and the end-to-end test both play it.
frock::driver::Plan miniGamePlay(const MiniGameProgress& done);
