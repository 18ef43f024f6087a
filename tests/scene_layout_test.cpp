// What a child needs to see lies whole where it belongs on the scene's own
// background, as the game draws it: the dot game's dots on their board, the
// cloth layout's tool buttons clear of the shelf behind them.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestGame.h"

using namespace frock;

namespace {

// The scene's background alone, drawn by the game's renderer.
class Backdrop {
  public:
    Backdrop(TestGame& g, const std::string& scene) : g_(g) {
        g.open(scene);
        EXPECT_EQ(g.engine().lastSceneError(), "");
        g.seconds(2.5);  // faded in, the dot game's popup gone
        g.world().forEach([](Object& o) {
            if (o.name() == "Background") return;
            if (o.sprite) o.sprite->colour.a = 0;
            if (o.image) o.image->colour.a = 0;
        });
        shot_ = std::make_unique<Pixels>(g.screen("backdrop"));
    }

    // The colour as 0xRRGGBB at a point of the screen; 0 off the picture.
    unsigned at(Vec2 screen) const {
        if (!shot_ || shot_->empty()) return 0;
        // Screen points count up from the bottom, the picture's rows down.
        const int x = static_cast<int>(std::lround(screen.x));
        const int y = shot_->height() - static_cast<int>(std::lround(screen.y));
        if (x < 0 || y < 0 || x >= shot_->width() || y >= shot_->height()) return 0;
        const Uint8* p = shot_->at(x, y);
        return (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
    }
    unsigned atWorld(Vec3 w) const { return at(g_.screenOf(w)); }
    unsigned atCanvas(const Object& o, Vec2 offset) const {
        return at(g_.engine().screenPointOf(o, offset));
    }

  private:
    TestGame& g_;
    std::unique_ptr<Pixels> shot_;
};

// Every dot, to the edge of its picture, lies on the board's paper, inside
// its dashed line: neither the wall behind nor the board's edge shows there.
TEST(SceneLayout, EveryDotLiesWholeOnTheBoard) {
    TestGame g;
    const Backdrop board(g, "7.1MiniGame2");
    // The wall, the board's edge, the table, and past the screen.
    const std::vector<unsigned> offBoard = {0xfbe1d0, 0xf8d7c3, 0x4a2c4f, 0xc48452, 0x9d6238, 0};
    int dots = 0;
    g.world().forEach([&](const Object& o) {
        if (o.tag() != "Dot" || !o.sprite) return;
        ++dots;
        const float r = o.sprite->size.x / 2;
        for (const Vec3 edge : {Vec3{0, r, 0}, Vec3{0, -r, 0}, Vec3{r, 0, 0}, Vec3{-r, 0, 0}}) {
            const unsigned c = board.atWorld(o.position() + edge);
            for (unsigned bad : offBoard)
                EXPECT_NE(c, bad) << o.name() << " at " << o.position().x << ", " << o.position().y
                                  << " reaches off the board by " << edge.x << ", " << edge.y;
        }
    });
    EXPECT_EQ(dots, 75);
}

// The tool buttons stand on the plain wall and floor, clear of the shelf:
// every paint of the wall and the floor is light, the shelf's wood, its
// spools and its outline darker.
TEST(SceneLayout, TheClothLayoutToolButtonsStandClearOfTheShelf) {
    TestGame g;
    const Backdrop shop(g, "3.TailorShopScene");
    for (const char* name : {"BtnTape", "BtnRubber", "BtnScissors", "BtnNext"}) {
        const Object* button = g.find(name);
        ASSERT_NE(button, nullptr) << name;
        // Inside its rim, which may touch the line where the wall meets the floor.
        const float r = 0.9f * button->image->size.x / 2;
        int dark = 0;
        for (float x = -r; x <= r; x += 0.04f)
            for (float y = -r; y <= r; y += 0.04f) {
                if (x * x + y * y > r * r) continue;
                const unsigned green = (shop.atCanvas(*button, {x, y}) >> 8) & 0xff;
                dark += green < 0xc0;
            }
        EXPECT_EQ(dark, 0) << name << " stands over the shelf";
    }
}

}  // namespace
