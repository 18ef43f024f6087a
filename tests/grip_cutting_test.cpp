// Every tool a child drags in the dot game, the cutting and the stitching,
// taken up wherever its picture shows (a handle, a blade, the pencil's
// end, the needle's thread) and moved as the scene asks: its step counts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TestGame.h"
#include "scenes/cutting/DotCollision.h"
#include "scenes/dotgame/MiniGameDot.h"
#include "scenes/stitching/StitchingDotCollision.h"

using namespace frock;

namespace {

Vec3 flat(Vec2 p) {
    return {p.x, p.y, 0};
}

// The dot nearest a point.
Vec3 nearestDot(TestGame& g, Vec3 from) {
    Vec3 best{};
    float bestDistance = 1e9f;
    for (const Object* d : g.engine().context().withTag("Dot")) {
        const float r = distance(d->position(), from);
        if (r < bestDistance) {
            best = d->position();
            bestDistance = r;
        }
    }
    return best;
}

struct Tool {
    const char* scene;
    const char* name;
    double settle;  // until the how-to card lets the finger through
    Vec2 works;     // the point of it that does the step, in its own frame
    // Points of its picture a child may take it by, in its own frame.
    std::vector<Vec2> grips;
    // Where the working point goes, from where it is, for the step.
    std::function<std::vector<Vec3>(TestGame&, Vec3 works)> way;
    std::function<int()> counted;
};

// The scissors' blades reach from the screw to the tips, 0.6 to the left
// (they lie mirrored); their handles' rings are up and down on the right.
std::vector<Vec3> ontoTheFirstDot(TestGame& g, Vec3 works) {
    const Vec3 first = g.find("Dot 1")->position();
    const Vec3 above = first + Vec3{0, 0.34f, 0};
    return {{works.x, above.y, 0}, above, first};
}

std::vector<Vec3> toTheNearestDot(TestGame& g, Vec3 works) {
    return {nearestDot(g, works)};
}

const std::vector<Tool>& tools() {
    static const std::vector<Tool> table{
        {"CuttingScene",
         "Scissor",
         0,
         {0.3f, 0},
         {{-0.42f, 0.2f}, {-0.42f, -0.2f}, {-0.2f, 0.1f}, {0.25f, 0.06f}, {0.45f, -0.05f}},
         ontoTheFirstDot,
         [] { return DotCollision::counter; }},
        {"7.1MiniGame2",
         "Tracer",
         2.1,
         {-0.5f, -0.5f},
         {{-0.45f, -0.45f}, {0.15f, 0.15f}, {0.4f, 0.4f}, {0.58f, 0.52f}},
         toTheNearestDot,
         [] { return MiniGameDot::stcounter; }},
        {"StitchingScene",
         "Needle",
         0,
         {0, 0},
         {{0.15f, 0.15f}, {0.35f, 0.35f}, {0.62f, 0.62f}, {0.56f, -0.12f}, {0.64f, -0.6f}},
         toTheNearestDot,
         [] { return StitchingDotCollision::scounter; }},
    };
    return table;
}

TEST(DotGameCuttingStitchingGrips, EveryToolTakenUpAnywhereOnItsPictureDoesItsStep) {
    for (const Tool& tool : tools()) {
        for (const Vec2 grip : tool.grips) {
            SCOPED_TRACE(std::string(tool.name) + " held at (" + std::to_string(grip.x) + ", " +
                         std::to_string(grip.y) + ")");
            TestGame g;
            g.open(tool.scene);
            ASSERT_EQ(g.engine().lastSceneError(), "");
            g.seconds(tool.settle);
            Object& o = *g.find(tool.name);
            const Vec3 held = flat(o.toWorld(grip));
            const Vec3 works = flat(o.toWorld(tool.works));
            const Object* got = g.engine().pickAt(g.screenOf(held));
            ASSERT_EQ(got, &o) << "the press there takes " << (got ? got->name() : "nothing");
            g.press(held);
            for (const Vec3& p : tool.way(g, works)) g.dragTo(p + (held - works), 20);
            EXPECT_GE(tool.counted(), 1) << "the step did not count";
            g.release();
        }
    }
}

}  // namespace
