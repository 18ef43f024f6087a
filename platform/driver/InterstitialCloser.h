#pragma once

#include "platform/driver/Plan.h"

namespace frock {
class Engine;
}

namespace frock::driver {

// The moves that close the house interstitial if one covers the screen,
// none otherwise. The built-in player runs them before a scene's own player:
// any loading screen can leave one over the scene it opens.
Plan closeShownInterstitial(Engine& engine);

}  // namespace frock::driver
