#pragma once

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

// The largest game view drawn pixel for pixel: a 3:2 view fills a 4K
// (3840 x 2160) screen's height with it. A larger output gets the view drawn
// at this size and scaled up as it is shown: at 7680 x 4320 the software
// renderer would otherwise fill four times the pixels, a few frames a second.
constexpr int kLargestNativeViewW = 3240, kLargestNativeViewH = 2160;

}  // namespace frock::render
