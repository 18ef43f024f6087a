#pragma once

namespace frock {

// The class docks and task bars match the game's window to its desktop entry
// by (the entry's StartupWMClass on X11, the app id on Wayland): the game's
// application id, which also names the entry.
const char* windowClass();

// Gives the windows SDL opens from now on that class. SDL reads it when its
// video starts; a class the user chose in SDL's own variables stays.
void nameWindowClass();

}  // namespace frock
