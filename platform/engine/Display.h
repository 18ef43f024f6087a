#pragma once

#include "platform/engine/HomeFolder.h"

namespace frock {

// Whether the environment names somewhere to show a window: an X display
// (DISPLAY) or a Wayland one (WAYLAND_DISPLAY), or a video driver chosen for
// SDL by hand (SDL_VIDEODRIVER: a console's kmsdrm, or dummy). Without any,
// SDL would fall back on its offscreen driver and the game would play where
// nobody can see it.
bool displayNamed(const EnvFn& env);

}  // namespace frock
