#pragma once

// The floor the game is held to: a bare SDL2 and Box2D loop doing the
// least any game of this kind must, on the same software renderer.
struct FloorCost {
    double physicsUs = 0;  // one Box2D step, per frame
    double drawMs = 0;     // the background and the sprites, per frame
};

// `sprites` sprites of 128 x 128 pixels, each turned, over a background
// that fills the 1200 x 800 view; one body moved by hand among `resting`
// bodies at rest. Medians over `frames` frames.
FloorCost measureFloor(int sprites, int resting, int frames);
