/*
 * Takes the first variable that is set and not empty; an empty DISPLAY counts as missing.
 */
#include "platform/engine/Display.h"

namespace frock {

bool displayNamed(const EnvFn& env) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = env(name); v && *v) return true;
    return false;
}

}  // namespace frock
