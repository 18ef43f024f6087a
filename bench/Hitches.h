#pragma once

#include <string>
#include <vector>

// The frames a family feels, in a real window on SDL's software renderer:
// the built-in player through one whole run (every scene's first frames,
// the cutting's draw-back), then by script three photos in the dressing room
// and the menu's gallery opened and stepped through. Busy milliseconds of
// the main thread a frame: the game's logic, drawing and showing.
struct HitchCost {
    struct Part {
        std::string what;
        int frames = 0;
        double firstMs = 0;  // its first frames: the one that swaps a scene in and the next
        double worstMs = 0;  // its longest frame
    };
    std::vector<Part> parts;  // in the order they were played
    std::string error;        // why it could not be played; empty when it was
};

HitchCost measureHitches();
