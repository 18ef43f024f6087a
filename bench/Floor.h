#pragma once

#include <vector>

// The floor the game is held to: a bare SDL2 and Box2D loop doing the
// least any game of this kind must, on the same software renderer.
struct FloorCost {
    double physicsUs = 0;  // one Box2D step, per frame
    double drawMs = 0;     // the background and the sprites, per frame
};

// One sprite of the floor: pixels across and down, and its turn.
struct FloorSprite {
    float w = 0, h = 0, degrees = 0;
    bool opaque = false;  // the game copies it rather than blending it
};

// `sprites` drawn as the scene draws its pictures, each at its own size and
// turn from a texture made at that size, copied where the game copies and
// blended where it blends, over a background in the target's own pixel
// format copied over the 1200 x 800 view; one body moved by hand among
// `resting` bodies at rest.
// Medians over `frames` frames.
FloorCost measureFloor(const std::vector<FloorSprite>& sprites, int resting, int frames);
