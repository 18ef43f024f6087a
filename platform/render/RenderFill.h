#pragma once

#include <SDL.h>

namespace frock::render {

// Lays `colour` at its own opacity over a rectangle of a 32-bit surface,
// straight into its pixels: SDL's software blending works a pixel at a
// time, and a translucent layer over the whole view (a fade, a popup's
// backdrop) would take most of a frame that way. The rectangle is cut to
// the surface.
void blendColour(SDL_Surface& surface, SDL_Rect rect, SDL_Color colour);

}  // namespace frock::render
