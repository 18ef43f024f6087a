#pragma once

#include <vector>

#include "platform/driver/Plan.h"

namespace frock {
class Engine;
class Random;
}  // namespace frock

// What the child can press in the dressing room, as the screen shows it.
struct DressingProgress {
    // The category buttons and the accessory buttons, by name.
    std::vector<std::string> categories, accessories;
    // The buttons that end the game: to the menu, and to the selection.
    std::string finish, replay;
    // An end button has been pressed: the scene moves on by itself.
    bool leaving = false;
};

DressingProgress dressingProgress(frock::Engine& engine);

// How a child dresses the customer from `seen`:
// every category in a random order, one or two accessories of each, then
// finish or replay at random.
frock::driver::Plan dressingPlay(const DressingProgress& seen, frock::Random& choices);
