#pragma once

#include <string>

namespace frock {
class Engine;
}

// Script lines that close the house interstitial if one covers the screen
// (empty otherwise): for the built-in player of any scene a loading screen
// can show one over.
std::string closeShownInterstitial(frock::Engine& engine);
