#pragma once

#include <algorithm>
#include <cmath>

// What SDL 2.26's software renderer can draw, in one place: the game's own
// drawing keeps within these bounds whatever the screen.
namespace frock::render {

// A triangle is rasterised in 32-bit integers at half-pixel steps. For a
// textured one SDL_triangle.c multiplies a corner's texel coordinate by the
// triangle's doubled area in half pixels, which is eight times its area in
// pixels; past 2^31 the product wraps and the texel it reads lies outside
// the texture, a segfault. A square picture of n texels drawn turned at its
// own size as two triangles passes this from n = 814 (the play button's
// 1080 pixels on a 7680 x 4320 screen); upright quads are copied, not
// rasterised, and do not count.
constexpr double kLargestTexelTimesArea = 2147483648.0 / 8;
// Its edge sums are products of half-pixel coordinates in 32 bits too: any
// triangle, textured or not, keeps its bounding box to this many pixels a side.
constexpr float kLargestTriangleSide = 8192;

// The largest game view a window draws pixel for pixel, the 3:2 view of a
// 1920 x 1080 screen. A window showing a larger view has it drawn at this
// size and enlarged as it is shown (four times each way on a 7680 x 4320
// screen): drawn there pixel for pixel, the software renderer made two or
// three frames a second, and a 3840 x 2160 screen's view drew at nine.
constexpr int kLargestNativeViewW = 1620, kLargestNativeViewH = 1080;

struct ViewSize {
    int w, h;
};
// The size a view shown over w x h pixels is drawn at: its own up to the
// bound, as large as the bound holds in its proportions above it.
inline ViewSize drawnViewSize(int w, int h) {
    if (w <= kLargestNativeViewW && h <= kLargestNativeViewH) return {w, h};
    const double k = std::min(static_cast<double>(kLargestNativeViewW) / w,
                              static_cast<double>(kLargestNativeViewH) / h);
    const auto side = [k](int v) { return std::max(1, static_cast<int>(std::lround(v * k))); };
    return {side(w), side(h)};
}

}  // namespace frock::render
