#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "platform/render/RenderPicture.h"

namespace frock::render {

// What changed in a drawn view since the frame before, as bands of rows,
// each as wide as its changes reach: an enlarged view is then shown and
// sent to the display only where it moved (a turning button, a loading
// bar), not all of it in every frame. Keeps a copy of the last frame.
class ViewChanges {
  public:
    // The parts of `view` (a rectangle of the 32-bit `drawn`) that differ
    // from the last call's; all of it the first time and after `forget`.
    const std::vector<SDL_Rect>& since(const SDL_Surface& drawn, SDL_Rect view);
    void forget() { last_.reset(); }

  private:
    SurfacePtr last_;
    std::vector<SDL_Rect> parts_;
};

}  // namespace frock::render
