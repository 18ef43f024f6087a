#pragma once

#include <vector>

#include "platform/driver/Script.h"

namespace frock {
class Engine;
}

namespace frock::driver {

// The commands that close the house interstitial if one covers the screen,
// none otherwise. The built-in player runs them before a scene's own player:
// any loading screen can leave one over the scene it opens.
std::vector<Command> closeShownInterstitial(Engine& engine);

}  // namespace frock::driver
