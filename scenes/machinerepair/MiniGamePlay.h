#pragma once

#include <string>

// How a child plays the machine repair, as driver script lines from the
// moment the scene has started: four nuts off, solder, new gear, the switch
// twice, four nuts back on, next. The built-in player and the end-to-end
// test both play it.
std::string miniGamePlay();
