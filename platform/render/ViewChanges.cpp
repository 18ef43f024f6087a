/*
 * Finds the rows of a drawn view that differ from the copy kept of the previous one, and joins
 * them into rectangles in the drawn surface's own coordinates. A differing row is trimmed to its
 * first and last changed pixels, and just that stretch is copied over, which leaves the copy equal
 * to the new view for the next call.
 */
#include "platform/render/ViewChanges.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace frock::render {

namespace {

// Bands closer than this many rows are sent as one: a row sent for nothing
// costs less than another rectangle's round to the display.
constexpr int kJoinedWithin = 8;

std::uint32_t* row(const SDL_Surface& s, int y, int x) {
    return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * s.pitch) +
           x;
}

}  // namespace

const std::vector<SDL_Rect>& ViewChanges::since(const SDL_Surface& drawn, SDL_Rect view) {
    parts_.clear();
    if (view.w <= 0 || view.h <= 0) return parts_;
    const std::size_t bytes = static_cast<std::size_t>(view.w) * 4;
    // If the copy cannot be made, `last_` stays null and the next call reports the whole view
    // again.
    if (!last_ || last_->w != view.w || last_->h != view.h) {
        last_.reset(SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, 32, drawn.format->format));
        if (last_)
            for (int y = 0; y < view.h; ++y)
                std::memcpy(row(*last_, y, 0), row(drawn, view.y + y, view.x), bytes);
        parts_.push_back(view);
        return parts_;
    }
    for (int y = 0; y < view.h; ++y) {
        const std::uint32_t* now = row(drawn, view.y + y, view.x);
        std::uint32_t* was = row(*last_, y, 0);
        if (std::memcmp(now, was, bytes) == 0) continue;
        // The rows are known to differ, so both scans stop at a changed pixel without a bounds
        // check.
        int x0 = 0, x1 = view.w;
        while (now[x0] == was[x0]) ++x0;
        while (now[x1 - 1] == was[x1 - 1]) --x1;
        std::memcpy(was + x0, now + x0, static_cast<std::size_t>(x1 - x0) * 4);
        SDL_Rect* band = parts_.empty() ? nullptr : &parts_.back();
        // With a band on rows 10 to 12, a change on row 20 gives 20 - 13 = 7 and stretches the
        // band to 11 rows; a change on row 21 would start a new one.
        if (band && view.y + y - (band->y + band->h) < kJoinedWithin) {
            const int left = std::min(band->x, view.x + x0);
            const int right = std::max(band->x + band->w, view.x + x1);
            *band = {left, band->y, right - left, view.y + y + 1 - band->y};
        } else {
            parts_.push_back({view.x + x0, view.y + y, x1 - x0, 1});
        }
    }
    return parts_;
}

}  // namespace frock::render
