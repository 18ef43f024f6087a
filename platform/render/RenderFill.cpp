#include "platform/render/RenderFill.h"

#include <cstdint>

namespace frock::render {

namespace {

// Two 8-bit channels at a time, each in its own 16-bit lane:
// (c * a + d * (255 - a)) / 255 with the division done exactly for
// anything up to 255 * 255, so a lane never spills into the next.
inline std::uint32_t mixLanes(std::uint32_t d, std::uint32_t ca, std::uint32_t keep) {
    std::uint32_t v = d * keep + ca;
    v = v + 0x00010001u + ((v >> 8) & 0x00ff00ffu);
    return (v >> 8) & 0x00ff00ffu;
}

}  // namespace

void blendColour(SDL_Surface& surface, SDL_Rect rect, SDL_Color colour) {
    if (surface.format->BytesPerPixel != 4 || colour.a == 0) return;
    SDL_Rect cut;
    const SDL_Rect whole{0, 0, surface.w, surface.h};
    if (!SDL_IntersectRect(&rect, &whole, &cut)) return;
    // Every byte lane of the pixel format gets the same treatment; a lane
    // that holds alpha gets 255, so an opaque target stays opaque.
    const std::uint32_t c = SDL_MapRGBA(surface.format, colour.r, colour.g, colour.b, 255);
    const std::uint32_t a = colour.a, keep = 255 - a;
    const std::uint32_t lowCa = (c & 0x00ff00ffu) * a;
    const std::uint32_t highCa = ((c >> 8) & 0x00ff00ffu) * a;
    const bool locked = SDL_MUSTLOCK(&surface);
    if (locked && SDL_LockSurface(&surface) != 0) return;
    auto* bytes = static_cast<unsigned char*>(surface.pixels);
    for (int y = cut.y; y < cut.y + cut.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(bytes + y * surface.pitch) + cut.x;
        for (int x = 0; x < cut.w; ++x) {
            const std::uint32_t d = row[x];
            row[x] = mixLanes(d & 0x00ff00ffu, lowCa, keep) |
                     (mixLanes((d >> 8) & 0x00ff00ffu, highCa, keep) << 8);
        }
    }
    if (locked) SDL_UnlockSurface(&surface);
}

}  // namespace frock::render
