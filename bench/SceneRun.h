#pragma once

#include <string>
#include <vector>

#include "bench/Floor.h"

// One scene of the game opened the way the loading screen opens it, on a
// live (not headless) engine drawn off-screen at 1200 x 800 in software.
struct SceneCost {
    std::string error;               // why it did not open; empty when it did
    int sprites = 0;                 // what its steady frames draw
    std::vector<FloorSprite> drawn;  // each of them: its size in pixels and its turn
    int bodies = 0;                  // Box2D bodies in its steady frames
    double logicUs = 0;              // a steady frame without the drawing
    double drawMs = 0;               // a steady frame's drawing
    double allocations = 0;          // heap allocations a steady frame
    double firstFrameMs = 0;         // from the request to its first frame drawn in full
    double longestMs = 0;            // the longest frame from that one on, for 3 s
};

SceneCost measureScene(const std::string& name);
