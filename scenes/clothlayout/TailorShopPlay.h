#pragma once

#include <string>

// How a child plays the cloth layout, as driver script lines from the
// moment the scene has started: choose `cloth`, measure, trace, cut, next.
// The built-in player and the end-to-end test both play it.
std::string tailorShopPlay(int cloth);
