#pragma once

#include <SDL.h>

namespace frock::render {

// The smallest window a player may make of the game: its buttons still take
// a finger and its lines for grown-ups still read.
constexpr int kSmallestWindowW = 450, kSmallestWindowH = 300;

// The window manager's frame round a window, in the display's points.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The largest 3:2 window that, with its frame, lies inside `usable` (a
// display's area less its panels and docks), centred there; never smaller
// than the smallest window, even on a display that cannot hold it.
SDL_Rect windowInside(SDL_Rect usable, WindowFrame frame = {});

}  // namespace frock::render
