#pragma once

#include <SDL.h>

#include <filesystem>
#include <future>
#include <string>

#include "platform/render/RenderPicture.h"

namespace frock::render {

// The window's icon, drawn from our own icon art on a worker so the window's
// first frames never wait for it.
class WindowIcon {
  public:
    WindowIcon(std::filesystem::path art, int size);
    // On the main thread, each frame: once the raster is ready, sets it on
    // the window, or says why there is none (the window keeps SDL's); after
    // that it does nothing.
    void offer(SDL_Window* window);

  private:
    struct Drawn {
        SurfacePtr surface;
        std::string error;
    };
    std::future<Drawn> drawn_;
};

}  // namespace frock::render
