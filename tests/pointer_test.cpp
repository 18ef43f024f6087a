/*
 * Drags a tool from the world's origin out past the sides of the view, lets go there, and checks
 * that both the tool and the reported pointer end inside. Each parameter gives a name and a
 * release point in view pixels. The test builds its own game, runs one frame before the press, one
 * after each move and one after the release, then settles before measuring.
 */
#include <gtest/gtest.h>

#include "TestGame.h"
#include "platform/scene/Behaviour.h"

using namespace frock;

namespace {

struct OutsideCase {
    const char* name;
    Vec2 screen;  // where the finger goes, in pixels of the view
};

class PointerInView : public ::testing::TestWithParam<OutsideCase> {};

// The scissors stay where they are let go, so a finger carried into the bars
// beside a letterboxed view would leave them out of sight for good.
TEST_P(PointerInView, AToolThatStaysWhereLetGoIsLeftInsideTheView) {
    TestGame g;
    Object& scissors = g.world().create("Scissors");
    scissors.sprite = std::make_unique<Sprite>();
    scissors.pick = std::make_unique<PickBox>();
    scissors.attach(Registry::instance().find("ScissorDrag")->create());
    g.frames(1);

    g.press(Vec3{0, 0, 0});
    for (int i = 1; i <= 10; ++i) {
        // A straight line in ten steps: at i = 5 the finger is halfway to the target, at i = 10
        // exactly on it.
        const Vec2 p =
            g.screenOf({0, 0, 0}) + (GetParam().screen - g.screenOf({0, 0, 0})) * (i / 10.0f);
        g.engine().input().push(Input::Kind::Move, p);
        g.frames(1);
    }
    g.engine().input().push(Input::Kind::Release, GetParam().screen);
    g.frames(1);
    g.settle();

    const Camera& cam = g.engine().camera();
    // Half extents in world units, used as bounds around x = 0 and y = 0.
    const float halfH = cam.size, halfW = cam.size * cam.aspect;
    const Vec3 at = scissors.position();
    EXPECT_GE(at.x, -halfW - 1e-3f);
    EXPECT_LE(at.x, halfW + 1e-3f);
    EXPECT_GE(at.y, -halfH - 1e-3f);
    EXPECT_LE(at.y, halfH + 1e-3f);
    const Vec2 p = g.engine().input().pointer();
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, cam.screenWidth());
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, cam.screenHeight());
}

INSTANTIATE_TEST_SUITE_P(Pointer, PointerInView,
                         ::testing::Values(OutsideCase{"LeftBar", {-900, 400}},
                                           OutsideCase{"RightBar", {5000, 400}},
                                           OutsideCase{"BelowAndLeft", {-3000, -3000}},
                                           OutsideCase{"AboveAndRight", {4000, 9000}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
