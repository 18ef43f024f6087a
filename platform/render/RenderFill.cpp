#include "platform/render/RenderFill.h"

#include <cstdint>
#include <cstring>

namespace frock::render {

namespace {

// Sixteen bytes of pixels at a time, each widened to 16 bits: four pixels a
// step on any processor the compiler has vectors for.
using Bytes = unsigned char __attribute__((vector_size(16)));
using Wide = std::uint16_t __attribute__((vector_size(32)));

// (c * a + d * (255 - a)) / 255 with the division done exactly for anything
// up to 255 * 255, which fits 16 bits.
inline std::uint16_t mix(std::uint16_t d, std::uint16_t ca, std::uint16_t keep) {
    const auto v = static_cast<std::uint16_t>(d * keep + ca);
    return static_cast<std::uint16_t>((v + 1 + (v >> 8)) >> 8);
}

}  // namespace

void blendColour(SDL_Surface& surface, SDL_Rect rect, SDL_Color colour) {
    if (surface.format->BytesPerPixel != 4 || colour.a == 0) return;
    SDL_Rect cut;
    const SDL_Rect whole{0, 0, surface.w, surface.h};
    if (!SDL_IntersectRect(&rect, &whole, &cut)) return;
    // Every byte of the pixel format gets the same treatment; the byte that
    // holds alpha gets 255, so an opaque target stays opaque.
    const std::uint32_t c = SDL_MapRGBA(surface.format, colour.r, colour.g, colour.b, 255);
    unsigned char pixel[4];
    std::memcpy(pixel, &c, sizeof pixel);
    const auto keep = static_cast<std::uint16_t>(255 - colour.a);
    Wide ca, keepAll;
    for (int j = 0; j < 16; ++j) {
        ca[j] = static_cast<std::uint16_t>(pixel[j % 4] * colour.a);
        keepAll[j] = keep;
    }
    const bool locked = SDL_MUSTLOCK(&surface);
    if (locked && SDL_LockSurface(&surface) != 0) return;
    auto* bytes = static_cast<unsigned char*>(surface.pixels);
    const int rowBytes = cut.w * 4, top = cut.y, bottom = cut.y + cut.h, pitch = surface.pitch;
    for (int y = top; y < bottom; ++y) {
        unsigned char* row = bytes + y * pitch + cut.x * 4;
        int j = 0;
        for (; j + 16 <= rowBytes; j += 16) {
            Bytes d;
            std::memcpy(&d, row + j, sizeof d);
            // The same sum as mix(), lane by lane.
            const Wide v = __builtin_convertvector(d, Wide) * keepAll + ca;
            const Bytes out = __builtin_convertvector((v + 1 + (v >> 8)) >> 8, Bytes);
            std::memcpy(row + j, &out, sizeof out);
        }
        for (; j < rowBytes; ++j)
            row[j] = static_cast<unsigned char>(
                mix(row[j], static_cast<std::uint16_t>(ca[j % 16]), keep));
    }
    if (locked) SDL_UnlockSurface(&surface);
}

}  // namespace frock::render
