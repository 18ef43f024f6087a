#include "platform/render/WindowIdentity.h"

#include <cstdlib>

#include "platform/engine/AppIdentity.h"

namespace frock {

const char* windowClass() {
    return appId();
}

void nameWindowClass() {
    // SDL 2 takes the class from these variables only (no hint), else from
    // the binary's name, which no desktop entry named after the id matches.
    ::setenv("SDL_VIDEO_X11_WMCLASS", windowClass(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass(), 0);
}

}  // namespace frock
