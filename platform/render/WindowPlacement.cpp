/*
 * Fits a 3:2 window and its frame into a display area, by width or height, whichever is tighter.
 */
#include "platform/render/WindowPlacement.h"

#include <algorithm>

namespace frock::render {

SDL_Rect windowInside(SDL_Rect usable, WindowFrame frame) {
    const int roomW = usable.w - frame.left - frame.right;
    const int roomH = usable.h - frame.top - frame.bottom;
    // Room of 1000 x 700 gives min(1000, 1050) = 1000 wide, then 666 high.
    int w = std::min(roomW, roomH * 3 / 2);
    w = std::max(w, kSmallestWindowW);
    const int h = std::max(w * 2 / 3, kSmallestWindowH);
    // The frame's corner, not the window's, is what is centred.
    const int x = usable.x + (usable.w - (w + frame.left + frame.right)) / 2 + frame.left;
    const int y = usable.y + (usable.h - (h + frame.top + frame.bottom)) / 2 + frame.top;
    return {x, y, w, h};
}

}  // namespace frock::render
