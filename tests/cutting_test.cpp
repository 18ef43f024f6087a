// The cutting on its real scene, played with the finger: the scissors taken
// up, swept from dot to dot in turn, out of turn, fast, back over cut dots,
// let go between dots and taken up again, with every cloth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AdTestSupport.h"
#include "HintHands.h"
#include "TestGame.h"
#include "core/GameManager.h"
#include "core/PlayerChoices.h"
#include "scenes/cutting/DotCollision.h"

using namespace frock;

namespace {

std::string dot(int n) {
    return "Dot " + std::to_string(n);
}
std::string green(int n) {
    return "GreenDot " + std::to_string(n);
}
std::string label(int n) {
    return "Label " + std::to_string(n);
}
std::string shade(int n) {
    return "Shade " + std::to_string(n);
}

class Cutting : public ::testing::Test {
  protected:
    TestGame g;
    Object* scissors = nullptr;
    Vec3 blade;  // the middle of the scissors' blades, from their screw

    void openWith(int cloth) {
        PlayerChoices::cloth = cloth;
        g.open("CuttingScene");
        ASSERT_EQ(g.engine().lastSceneError(), "");
        scissors = g.find("Scissor");
        ASSERT_NE(scissors, nullptr);
        ASSERT_EQ(scissors->colliders.size(), 1u);
        const Vec2 tip = scissors->toWorld(scissors->colliders[0]->offset);
        blade = Vec3{tip.x, tip.y, 0} - scissors->position();
    }
    void SetUp() override { openWith(2); }

    int next() { return scissors->get<DotCollision>()->next(); }
    Vec3 at(const std::string& name) {
        const Object* o = g.find(name);
        if (!o) ADD_FAILURE() << name << " is not on screen";
        return o ? o->position() : Vec3{};
    }
    // The held scissors' cutting point taken to a point.
    void cutAt(Vec3 p, int steps = 6) { g.dragTo(p - blade, steps); }
    // Taken up where they lie, brought in through the frock and to the left
    // of the first dot, the blades clear of every dot.
    void takeUp() {
        g.press("Scissor");
        cutAt({0, 0.3f, 0}, 10);
        cutAt({-1.3f, 1.608f, 0}, 10);
    }
    // The blades brought down onto a dot from just above it.
    void cutFromAbove(Vec3 p) {
        cutAt(p + Vec3{0, 0.34f, 0});
        cutAt(p);
    }
    // Dots from..to cut in turn with the held scissors.
    void sweep(int from, int to, int steps = 6) {
        for (int n = from; n <= to; ++n) cutAt(at(dot(n)), steps);
    }
    bool hasCircle(const std::string& name) {
        const Object* o = g.find(name);
        return o && !o->colliders.empty();
    }
    int events(const std::string& ev, const std::string& object) {
        int n = 0;
        for (const auto& e : traceEvents(g.trace(), ev)) n += e["object"] == object;
        return n;
    }
    std::vector<int> sceneNumbers() { return sceneRequests(g.trace()); }
};

// The scene holds exactly the dots its count needs, each big enough for a
// finger.
TEST_F(Cutting, TheSceneHoldsTwentyFourDotsBigEnoughForAFinger) {
    const std::vector<Object*> tagged = g.engine().context().withTag("Dot");
    ASSERT_EQ(tagged.size(), static_cast<std::size_t>(DotCollision::kDots));
    EXPECT_EQ(g.find("Dot"), nullptr) << "the template's model is no dot";
    const DotCollision& cutter = *scissors->get<DotCollision>();
    ASSERT_EQ(cutter.dots.size(), tagged.size());
    EXPECT_EQ(cutter.labels.size(), tagged.size());
    EXPECT_EQ(cutter.ticks.size(), tagged.size());
    for (std::size_t a = 0; a < tagged.size(); ++a) {
        EXPECT_EQ(cutter.dots[a].get(), tagged[a]) << "cutting order is the file's order";
        ASSERT_EQ(tagged[a]->colliders.size(), 1u);
        const Collider& ca = *tagged[a]->colliders[0];
        EXPECT_EQ(ca.shape, ShapeKind::Circle);
        // Zoomed to size 2, 0.44 units look as big as 0.7 at the usual 3.2.
        EXPECT_GE(2 * ca.radius, 0.44f) << tagged[a]->name();
    }
}

// Whatever the file's colours, the start shows the chosen cloth, the dots
// and the numbers: white on the first cloth, black on the others.
TEST_F(Cutting, TheStartShowsTheChosenClothWithItsNumbers) {
    for (int cloth = 0; cloth < 5; ++cloth) {
        SCOPED_TRACE("cloth " + std::to_string(cloth));
        TestGame fresh;
        PlayerChoices::cloth = cloth;
        fresh.open("CuttingScene");
        ASSERT_EQ(fresh.engine().lastSceneError(), "");
        EXPECT_TRUE(GameManager::showAds);
        EXPECT_EQ(fresh.find("FrockCutSheet")->sprite->picture->name,
                  "cloth_sheet_" + std::to_string(cloth));
        EXPECT_EQ(fresh.find("frock")->sprite->picture->name, "cloth_cut_" + std::to_string(cloth));
        for (const char* o : {"FrockCutSheet", "frock", "Shape 1", "PopUp"})
            EXPECT_EQ(fresh.alpha(o), 255) << o;
        const Colour ink = cloth == 0 ? Colour::white() : Colour{0, 0, 0, 255};
        for (int n = 1; n <= DotCollision::kDots; ++n) {
            EXPECT_EQ(fresh.alpha(dot(n)), 255);
            EXPECT_EQ(fresh.alpha(green(n)), 0);
            EXPECT_EQ(fresh.find(label(n))->text->colour, ink) << label(n);
            EXPECT_EQ(fresh.alpha(shade(n)), 255) << "each number shows its shade";
        }
        EXPECT_FLOAT_EQ(fresh.engine().camera().size, 2);
        EXPECT_FALSE(fresh.usable("BtnNext"));
    }
}

// A cloth the table has no picture for leaves the scene's own pictures.
TEST_F(Cutting, AClothOutOfRangeKeepsTheScenesPictures) {
    for (int cloth : {-1, 5, 40}) {
        TestGame fresh;
        PlayerChoices::cloth = cloth;
        fresh.open("CuttingScene");
        EXPECT_EQ(fresh.find("FrockCutSheet")->sprite->picture->name, "cloth_sheet_0") << cloth;
        EXPECT_EQ(fresh.alpha("frock"), 255) << cloth;
    }
}

// The whole cut as a child plays it, in order, then on to the stitching.
TEST_F(Cutting, CuttingEveryDotInTurnLeavesTheFrockAndLeadsOn) {
    takeUp();
    sweep(1, 1);
    EXPECT_EQ(next(), 1);
    EXPECT_EQ(DotCollision::counter, 1);
    EXPECT_EQ(g.alpha(dot(1)), 0);
    EXPECT_FALSE(hasCircle(dot(1)));
    EXPECT_EQ(g.alpha(green(1)), 255);
    EXPECT_EQ(g.find(label(1))->text->colour, Colour::white(0));
    EXPECT_EQ(g.alpha(shade(1)), 0) << "the number goes with its shade";
    EXPECT_EQ(g.alpha(shade(2)), 255);
    EXPECT_EQ(g.alpha(dot(2)), 255) << "only its own dot";

    sweep(2, 23);
    EXPECT_EQ(DotCollision::counter, 23);
    EXPECT_TRUE(g.find("Scissor")) << "still cutting";
    EXPECT_FALSE(g.usable("BtnNext"));
    sweep(24, 24);
    // The frame of the last cut and the one after it.
    g.frames(1);
    EXPECT_EQ(next(), DotCollision::kDots);
    EXPECT_EQ(DotCollision::counter, 0);
    for (int n = 1; n <= DotCollision::kDots; ++n) EXPECT_EQ(g.alpha(green(n)), 0);
    EXPECT_EQ(g.alpha("Shape 1"), 0);
    EXPECT_EQ(g.alpha("FrockCutSheet"), 0);
    EXPECT_EQ(g.alpha("frock"), 255);
    EXPECT_EQ(g.find("Scissor"), nullptr);
    EXPECT_FLOAT_EQ(g.engine().camera().size, 3.2f);
    EXPECT_FLOAT_EQ(g.find("Canvas")->canvas->scaleFactor, 1);
    g.release();

    EXPECT_EQ(events("particle", "DoneBurst"), 0) << "half a second later";
    g.seconds(0.55);
    EXPECT_EQ(events("particle", "DoneBurst"), 1);
    EXPECT_EQ(events("sound", "Cheer"), 1);
    EXPECT_EQ(events("sound", "Fanfare"), 1);
    g.seconds(3);
    EXPECT_EQ(events("particle", "DoneBurst"), 1) << "the completion runs once";

    ASSERT_TRUE(g.usable("BtnNext"));
    g.tap("BtnNext");
    g.seconds(0.4);
    EXPECT_TRUE(sceneNumbers().empty());
    g.seconds(0.2);
    EXPECT_EQ(sceneNumbers(), std::vector<int>{6});
}

// While dot 3 is next, dot 5 (and every other) does nothing; the cut goes
// on at dot 3.
TEST_F(Cutting, OutOfTurnDotsDoNothing) {
    takeUp();
    sweep(1, 2);
    ASSERT_EQ(next(), 2);
    // Through the frock's middle from one to the next, clear of dot 3.
    for (int n : {5, 24, 10, 4}) {
        cutAt({0, 0, 0});
        cutAt(at(dot(n)));
        EXPECT_EQ(next(), 2) << dot(n);
        EXPECT_EQ(g.alpha(dot(n)), 255);
        EXPECT_TRUE(hasCircle(dot(n)));
        EXPECT_EQ(g.alpha(green(n)), 0);
        EXPECT_EQ(g.find(label(n))->text->colour.a, 255);
    }
    cutAt({0, 0.3f, 0});
    cutFromAbove(at(dot(3)));
    EXPECT_EQ(next(), 3);
    EXPECT_EQ(DotCollision::counter, 3);
}

// Back over the dots already cut: each counted once, nothing changes.
TEST_F(Cutting, ACutDotCountsOnce) {
    takeUp();
    sweep(1, 4);
    for (int n = 4; n >= 1; --n) cutAt(at(dot(n)));
    sweep(1, 4);
    EXPECT_EQ(DotCollision::counter, 4);
    EXPECT_EQ(next(), 4);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(g.alpha(dot(n)), 0);
        EXPECT_EQ(g.alpha(green(n)), 255);
    }
}

// A quick swipe along the hem crosses several dots between two frames;
// each of them counts, in its turn.
TEST_F(Cutting, AFastSweepAlongTheHemCutsEveryDotItCrosses) {
    takeUp();
    sweep(1, 10);
    ASSERT_EQ(next(), 10);
    cutAt(at(dot(18)), 2);
    EXPECT_EQ(next(), 18);
    for (int n = 11; n <= 18; ++n) EXPECT_EQ(g.alpha(green(n)), 255) << dot(n);
}

// Let go beside the frock, the scissors stay there; taken up again they
// cut on from the dot that is next. Dropped on a dot that is not next, they
// count it only once it is next and the blades lie on it.
TEST_F(Cutting, ScissorsLetGoAnywhereCutOnWhenTakenUpAgain) {
    takeUp();
    sweep(1, 3);
    const Vec3 beside = Vec3{1.6f, 1.6f, 0} - blade;
    g.dragTo(beside, 4);
    g.release();
    g.settle();
    EXPECT_NEAR(scissors->position().x, beside.x, 1e-3f);
    EXPECT_NEAR(scissors->position().y, beside.y, 1e-3f);
    // Tapped and let go without a move: nothing.
    g.tap("Scissor");
    EXPECT_EQ(next(), 3);

    g.press("Scissor");
    cutAt({1.6f, 0.2f, 0});
    cutAt(at(dot(5)));
    g.release();
    EXPECT_EQ(next(), 3) << "dropped on the dot after next";
    EXPECT_EQ(g.alpha(dot(5)), 255);
    g.press("Scissor");
    sweep(4, 5);
    EXPECT_EQ(next(), 5);
    g.release();
}

// The popup goes 2 s after the start whatever the child does, and never
// stands between the finger and the scissors or the dots.
TEST_F(Cutting, ThePopupFadesAfterTwoSecondsAndTakesNothing) {
    EXPECT_EQ(g.alpha("PopUp"), 255);
    const Object* popup = g.find("PopUp");
    EXPECT_TRUE(popup->colliders.empty());
    EXPECT_EQ(popup->pick, nullptr);
    EXPECT_EQ(g.engine().pickAt(g.screenOf(popup->position())), nullptr);
    takeUp();
    sweep(1, 2);
    g.seconds(1.9);
    EXPECT_EQ(g.alpha("PopUp"), 0);
    EXPECT_EQ(next(), 2);
}

// The next button is out of reach and unusable until the cut is done.
TEST_F(Cutting, TheNextButtonWaitsForTheLastDot) {
    g.tap("BtnNext");
    takeUp();
    sweep(1, 12);
    g.release();
    g.tap("BtnNext");
    g.seconds(1);
    EXPECT_TRUE(sceneNumbers().empty());
    EXPECT_FALSE(g.usable("BtnNext"));
}

// Asked from a half-cut scene, the built-in player cuts on from the dot
// that is next, wherever the scissors were let go: beside the frock, on a
// dot out of turn, at the table's edge.
TEST_F(Cutting, TheBuiltInPlayerCutsOnFromWhereTheChildLeftOff) {
    struct Case {
        int cut;
        std::vector<Vec3> via;  // where the blade goes after, and is let go at the last
        int dropOn = 0;         // or, after those, the dot it is let go on
    };
    for (const Case& c : {Case{7, {{1.6f, 1.6f, 0}}}, Case{7, {{0, 0.3f, 0}, {1.09f, -1, 0}}, 12},
                          Case{0, {{-2.8f, -1.9f, 0}}}, Case{23, {{0, 0.3f, 0}}}}) {
        TestGame t;
        installOfflineAds(t);
        PlayerChoices::cloth = 3;
        t.open("CuttingScene");
        Object& s = *t.find("Scissor");
        const DotCollision& cutter = *s.get<DotCollision>();
        t.press("Scissor");
        t.dragTo(Vec3{0, 0.3f, 0} - blade, 10);
        for (int n = 1; n <= c.cut; ++n) t.dragTo(t.find(dot(n))->position() - blade, 6);
        for (const Vec3& p : c.via) t.dragTo(p - blade, 8);
        if (c.dropOn) t.dragTo(t.find(dot(c.dropOn))->position() - blade, 8);
        t.release();
        ASSERT_EQ(cutter.next(), c.cut);
        SCOPED_TRACE("cut " + std::to_string(c.cut));

        const std::string trace = t.builtInPlayerFinishes(5);
        EXPECT_EQ(t.engine().activeSceneName(), "LoadingScene");
        EXPECT_EQ(sceneRequests(trace), std::vector<int>{6});
    }
}

// A hand shows the scissors taken to the first dot and goes once they are
// taken; the ring shows the rest. With the last dot cut a hand shows the
// next button.
TEST_F(Cutting, AHandShowsTheFirstCutAndLaterTheNextButton) {
    EXPECT_EQ(shownHands(g), std::set<std::string>{"Indicator"});
    EXPECT_LT(closestFingertip(g, "Indicator", scissors->position()), 0.2f) << "on the scissors";
    EXPECT_LT(closestFingertip(g, "Indicator", at(dot(1))), 0.2f) << "on to the first dot";
    takeUp();
    EXPECT_TRUE(shownHands(g).empty());
    sweep(1, 24);
    g.frames(1);
    g.release();
    EXPECT_EQ(shownHands(g), std::set<std::string>{"Indicator (1)"});
    const Camera& cam = g.engine().camera();
    const Vec3 next = cam.screenToWorld(g.engine().screenPointOf(*g.find("BtnNext")));
    EXPECT_LT(closestFingertip(g, "Indicator (1)", next), 0.6f);
}

// Wherever along the blades a dot lies, from the screw to the tips, it is
// cut: a child puts the scissors' middle on the dot as often as the tips.
TEST(CuttingBlades, ADotUnderAnyPartOfTheBladesIsCut) {
    // Points of the blades in the picture's frame, from the screw (0) to the
    // tips (0.45 of the picture's width); the scissors lie mirrored.
    for (float along : {0.0f, 0.1f, 0.22f, 0.34f, 0.42f}) {
        SCOPED_TRACE("along " + std::to_string(along));
        TestGame g;
        PlayerChoices::cloth = 1;
        g.open("CuttingScene");
        Object& s = *g.find("Scissor");
        const Vec2 local{along * s.sprite->size.x, 0};
        const Vec2 p = s.toWorld(local);
        const Vec3 point = Vec3{p.x, p.y, 0} - s.position();
        g.press("Scissor");
        // Up from where they rest, along over the top dots and down onto
        // the first from just above it.
        const Vec3 first = g.find(dot(1))->position();
        const Vec3 above = first + Vec3{0, 0.34f, 0};
        g.dragTo(Vec3{s.position().x, above.y, 0}, 10);
        g.dragTo(above - point, 20);
        EXPECT_EQ(s.get<DotCollision>()->next(), 0) << "nothing under the blades yet";
        g.dragTo(first - point, 10);
        // The blades lying on from there may reach dot 2 as well.
        EXPECT_GE(s.get<DotCollision>()->next(), 1);
        EXPECT_EQ(g.alpha(green(1)), 255);
    }
}

// A ring swells and shrinks round the dot to cut next; a dot passed by
// keeps it, so the child sees what holds the cut up; it goes with the last.
TEST_F(Cutting, ARingPulsesRoundTheDotToCutNext) {
    Object* ring = g.find("NextRing");
    ASSERT_NE(ring, nullptr);
    auto ringOn = [&](int n) {
        return ring->active() && ring->sprite->colour.a == 255 &&
               distance(ring->position(), at(dot(n))) < 1e-4f;
    };
    EXPECT_TRUE(ringOn(1));
    float smallest = 1e9f, largest = 0;
    for (int f = 0; f < 60; ++f) {
        g.frames(1);
        smallest = std::min(smallest, ring->scale().x);
        largest = std::max(largest, ring->scale().x);
    }
    EXPECT_GT(largest / smallest, 1.15f) << "it pulses";

    takeUp();
    sweep(1, 1);
    EXPECT_TRUE(ringOn(2));
    // Over the top to dot 3, clear of dot 2: dot 2 keeps the ring.
    cutAt(at(dot(1)) + Vec3{0, 0.34f, 0});
    cutAt(at(dot(3)) + Vec3{0, 0.34f, 0});
    cutAt(at(dot(3)));
    EXPECT_EQ(next(), 1);
    EXPECT_TRUE(ringOn(2));
    EXPECT_EQ(g.alpha(dot(3)), 255);
    sweep(2, 23);
    EXPECT_TRUE(ringOn(24));
    sweep(24, 24);
    EXPECT_FALSE(ring->active() && ring->sprite->colour.a > 0) << "nothing left to ring";
}

// The dots lie closer than the blades are long: when the blades lie over
// the next dot and the one after, both are cut, the second the moment it
// becomes next, though its contact began while it was not.
TEST_F(Cutting, ADotAlreadyUnderTheBladesWhenItBecomesNextIsCutAtOnce) {
    g.press("Scissor");
    cutAt({0.3f, 1.45f, 0}, 20);
    ASSERT_EQ(next(), 0) << "dot 2 under the blades, out of turn";
    EXPECT_EQ(g.alpha(dot(2)), 255);
    const Vec3 between = (at(dot(1)) + at(dot(2))) * 0.5f;
    cutAt(between, 10);
    EXPECT_EQ(next(), 2);
    EXPECT_EQ(DotCollision::counter, 2);
    EXPECT_EQ(g.alpha(green(2)), 255);
    EXPECT_EQ(g.alpha(dot(3)), 255) << "not under the blades";
}

// Every number stands at its own dot: just clear of it, nearer to it than
// to any other, and over none.
TEST_F(Cutting, EveryNumberStandsAtItsOwnDot) {
    const Camera& cam = g.engine().camera();
    // A number's letters, about: 0.14 wide a digit and 0.22 high at the
    // labels' size.
    for (int n = 1; n <= DotCollision::kDots; ++n) {
        SCOPED_TRACE(label(n));
        const Object& l = *g.find(label(n));
        const Vec3 c = cam.screenToWorld(g.engine().screenPointOf(l));
        const float hx = 0.07f * static_cast<float>(std::to_string(n).size()), hy = 0.11f;
        auto gapTo = [&](const Object& d) {
            const Vec3 p = d.position();
            const float dx = std::max(0.0f, std::fabs(p.x - c.x) - hx);
            const float dy = std::max(0.0f, std::fabs(p.y - c.y) - hy);
            return std::hypot(dx, dy) - d.sprite->size.x / 2;
        };
        const Object& own = *g.find(dot(n));
        EXPECT_GE(gapTo(own), 0) << "over its own dot";
        EXPECT_LE(gapTo(own), 0.07f) << "too far from its dot";
        for (int m = 1; m <= DotCollision::kDots; ++m) {
            if (m == n) continue;
            const Object& other = *g.find(dot(m));
            EXPECT_GT(gapTo(other), 0) << "over " << dot(m);
            EXPECT_GT(distance(other.position(), c), distance(own.position(), c))
                << "nearer " << dot(m);
        }
    }
}

// Only the dot named next counts: the scissors on something else, or on a
// dot-tagged object the cut does not know, count nothing.
TEST(CuttingContacts, OnlyTheNextDotByNameCounts) {
    TestGame g(true);
    g.writeScene("Cut", R"({"camera": {"size": 2}, "objects": [
      {"name": "Dot 1", "tag": "Dot", "position": [-1, 0], "sprite": {"picture": "dot", "size": [0.4, 0.4]}, "colliders": [{"type": "circle", "radius": 0.22}]},
      {"name": "Button", "position": [0, 0], "sprite": {"picture": "dot", "size": [0.4, 0.4]}, "colliders": [{"type": "circle", "radius": 0.22}]},
      {"name": "Stray", "tag": "Dot", "position": [1, 0], "sprite": {"picture": "dot", "size": [0.4, 0.4]}, "colliders": [{"type": "circle", "radius": 0.22}]},
      {"name": "Green 1", "sprite": {"picture": "dot", "colour": [255, 255, 255, 0]}},
      {"name": "Canvas", "canvas": {"scale": 1.6}},
      {"name": "Label 1", "parent": "Canvas", "text": {"text": "1"}},
      {"name": "Scissor", "position": [1.8, 1], "sprite": {"picture": "dot", "size": [0.6, 0.6]}, "colliders": [{"type": "circle", "radius": 0.03}], "pick": {"size": [0.6, 0.6]},
       "behaviours": [{"class": "ScissorDrag"}, {"class": "DotCollision", "fields": {"dot": ["Dot 1"], "text": ["Label 1"], "greenDot": ["Green 1"]}}]}
    ]})");
    g.open("Cut");
    ASSERT_EQ(g.engine().lastSceneError(), "");
    const DotCollision& cutter = *g.find("Scissor")->get<DotCollision>();
    g.press("Scissor");
    for (Vec3 p : {Vec3{1, 0, 0}, Vec3{0, 0, 0}, Vec3{0, 1, 0}}) g.dragTo(p, 8);
    EXPECT_EQ(cutter.next(), 0);
    EXPECT_EQ(DotCollision::counter, 0);
    EXPECT_EQ(g.alpha("Stray"), 255);
    EXPECT_EQ(g.alpha("Button"), 255);
    g.dragTo({-1, 0, 0}, 8);
    EXPECT_EQ(cutter.next(), 1);
    EXPECT_EQ(g.alpha("Green 1"), 255);
    // The only dot cut, the rest of the list is empty: nothing more counts.
    g.dragTo({1, 0, 0}, 8);
    g.dragTo({-1, 0, 0}, 8);
    EXPECT_EQ(DotCollision::counter, 1);
}

}  // namespace

namespace {

// The scissors stay where they are let go; carried into a corner of the
// view, or past its edge, they slide in until three quarters of them show
// each way, enough to see and take again.
TEST(CuttingScissors, LetGoAtTheViewsEdgeTheyShowWhole) {
    struct Case {
        const char* name;
        Vec2 screen;  // where the finger goes, as a share of the view
    };
    for (const Case c : {Case{"top right", {1.02f, 1.02f}}, Case{"bottom left", {0, 0}},
                         Case{"left edge", {-0.5f, 0.5f}}, Case{"bottom", {0.5f, 0.001f}}}) {
        SCOPED_TRACE(c.name);
        TestGame g;
        g.open("CuttingScene");
        g.seconds(2.5);
        const Camera& cam = g.engine().camera();
        const float w = static_cast<float>(cam.screenWidth()),
                    h = static_cast<float>(cam.screenHeight());
        g.press("Scissor");
        const Vec2 from = g.engine().input().pointer();
        const Vec2 to{c.screen.x * w, c.screen.y * h};
        for (int i = 1; i <= 20; ++i) g.moveAt(from + (to - from) * (i / 20.0f));
        g.release();
        g.settle();
        const Object& s = *g.find("Scissor");
        const Vec3 low = cam.screenToWorld({0, 0}), high = cam.screenToWorld({w, h});
        const Vec2 half{s.sprite->size.x / 4, s.sprite->size.y / 4};
        EXPECT_GE(s.position().x - half.x, low.x - 1e-3f);
        EXPECT_LE(s.position().x + half.x, high.x + 1e-3f);
        EXPECT_GE(s.position().y - half.y, low.y - 1e-3f);
        EXPECT_LE(s.position().y + half.y, high.y + 1e-3f);
    }
}

}  // namespace
