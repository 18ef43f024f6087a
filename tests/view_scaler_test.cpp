// Showing a drawn view enlarged: each shown pixel is the nearest drawn one,
// a part shows only its pixels, and the parts that changed are found as
// bands of rows as wide as their changes.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/RenderPicture.h"
#include "platform/render/ViewChanges.h"
#include "platform/render/ViewScaler.h"

using namespace frock::render;

namespace {

// The 32-bit format makes a pixel exactly one std::uint32_t, which at() relies on.
SurfacePtr surface(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}
// The pitch counts bytes, so the row is stepped on a byte pointer before the cast; x then counts
// whole pixels. Nothing checks the bounds.
std::uint32_t& at(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s.pixels) + y * s.pitch)[x];
}

TEST(ViewScaler, EachShownPixelIsTheNearestDrawnOneAndAPartShowsOnlyItself) {
    // Every drawn pixel its own value: x + 16 y.
    SurfacePtr drawn = surface(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) at(*drawn, x, y) = static_cast<std::uint32_t>(x + 16 * y);
    // `dst` is where the whole picture would lie on the screen, `part` the piece of it that may be
    // written.
    struct Case {
        const char* what;
        SDL_Rect dst, part;
    };
    const Case cases[] = {
        {"pixel for pixel", {2, 1, 5, 4}, {2, 1, 5, 4}},
        {"four times each way", {0, 0, 20, 16}, {0, 0, 20, 16}},
        {"by an uneven factor, from an offset", {3, 2, 13, 11}, {3, 2, 13, 11}},
        {"one part only", {0, 0, 20, 16}, {5, 6, 7, 3}},
    };
    // One scaler serves all the cases, so a result that still depended on the previous size would
    // show here.
    ViewScaler scaler;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr screen = surface(24, 20);
        // Drawn values go no higher than 4 + 16 * 3 = 52, so a pixel written outside the part
        // can't pass for the fill.
        SDL_FillRect(screen.get(), nullptr, 0xdeadbeef);
        ASSERT_TRUE(scaler.show(*drawn, {0, 0, 5, 4}, *screen, c.dst, c.part));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x) {
                const bool inPart = x >= c.part.x && x < c.part.x + c.part.w && y >= c.part.y &&
                                    y < c.part.y + c.part.h;
                // The drawn pixel whose span holds this one's middle.
                const int sx = (2 * (x - c.dst.x) + 1) * 5 / (2 * c.dst.w);
                // Whole-number form of (row + 0.5) * 4 / height, rounded down. With height 11, the
                // row 4 below the top gives 9 * 4 / 22 = 1. Outside the part the result goes
                // unused.
                const int sy = (2 * (y - c.dst.y) + 1) * 4 / (2 * c.dst.h);
                const std::uint32_t want =
                    inPart ? static_cast<std::uint32_t>(sx + 16 * sy) : 0xdeadbeef;
                ASSERT_EQ(at(*screen, x, y), want) << x << ", " << y;
            }
    }
}

TEST(ViewScaler, TheShownPartOfADrawnOneHoldsExactlyThePixelsThatComeFromIt) {
    const SDL_Rect src{0, 0, 5, 4}, dst{3, 2, 13, 11};
    for (const SDL_Rect drawn :
         {SDL_Rect{0, 0, 5, 4}, SDL_Rect{1, 1, 2, 1}, SDL_Rect{4, 3, 1, 1}}) {
        // For the drawn {1, 1, 2, 1} the middles of columns 6 to 10 and rows 5 to 6 fall inside,
        // so the part has to be {6, 5, 5, 2}.
        const SDL_Rect part = ViewScaler::shownPart(src, dst, drawn);
        for (int x = dst.x; x < dst.x + dst.w; ++x) {
            const int sx = (2 * (x - dst.x) + 1) * 5 / (2 * dst.w);
            const bool from = sx >= drawn.x && sx < drawn.x + drawn.w;
            // Comparing the two truths catches a column too many as well as one missing.
            EXPECT_EQ(from, x >= part.x && x < part.x + part.w) << "column " << x;
        }
        for (int y = dst.y; y < dst.y + dst.h; ++y) {
            const int sy = (2 * (y - dst.y) + 1) * 4 / (2 * dst.h);
            const bool from = sy >= drawn.y && sy < drawn.y + drawn.h;
            EXPECT_EQ(from, y >= part.y && y < part.y + part.h) << "row " << y;
        }
    }
}

TEST(ViewChanges, TheFirstFrameIsAllOfItThenOnlyBandsOfWhatChanged) {
    SurfacePtr drawn = surface(100, 60);
    SDL_FillRect(drawn.get(), nullptr, 0xff000000);
    const SDL_Rect view{0, 0, 100, 60};
    ViewChanges changes;
    ASSERT_EQ(changes.since(*drawn, view).size(), 1u);
    // The call before took this picture as the one to compare with, so an untouched view gives no
    // bands.
    EXPECT_TRUE(changes.since(*drawn, view).empty()) << "nothing changed";

    struct Case {
        const char* what;
        std::vector<SDL_Point> changed;
        std::vector<SDL_Rect> bands;
    };
    // The bands are expected from the top down. In the last case columns 5 to 70 make a width of
    // 66, and rows 20 to 24 a height of 5.
    const Case cases[] = {
        {"one pixel", {{40, 10}}, {{40, 10, 1, 1}}},
        {"two rows far apart", {{5, 2}, {90, 50}}, {{5, 2, 1, 1}, {90, 50, 1, 1}}},
        {"rows close together, joined as wide as both", {{5, 20}, {70, 24}}, {{5, 20, 66, 5}}},
    };
    // Runs on across the cases, so each write differs from the black fill and from the colours
    // before it.
    std::uint32_t colour = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const SDL_Point p : c.changed) at(*drawn, p.x, p.y) = colour++;
        const std::vector<SDL_Rect> got = changes.since(*drawn, view);
        // Has to stop the test on a mismatch, since the loop below indexes both lists by the same
        // count.
        ASSERT_EQ(got.size(), c.bands.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(SDL_RectEquals(&got[i], &c.bands[i]))
                << got[i].x << ", " << got[i].y << ", " << got[i].w << " x " << got[i].h;
    }
    // No pixel changes here, so the single band can only come from the forgetting.
    changes.forget();
    EXPECT_EQ(changes.since(*drawn, view).size(), 1u) << "all of it again";
}

}  // namespace
