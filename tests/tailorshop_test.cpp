// The cloth layout played through the finger: cloth buttons pressed at any
// moment and in any order, tool buttons out of turn, tools dropped anywhere
// and let go mid-drag, the rubber swept either way, the hint hand at every
// step, and the rubber's colour against every cloth.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HintHands.h"
#include "TestGame.h"
#include "core/PlayerChoices.h"
#include "scenes/clothlayout/LayoutSheet.h"
#include "scenes/clothlayout/LineCollider.h"
#include "scenes/clothlayout/ScissorCut.h"
#include "tools/RubberDrag.h"
#include "tools/TapeRollDrag.h"

using namespace frock;

namespace {

constexpr Vec3 kRollStart{-3.68f, -1.6f, 0};
constexpr Vec3 kRollEnd{3, -1.55f, 0};
// The scissors cut with the collider at their blade tips, left of their middle.
constexpr float kBladeReach = 0.45f;

std::string cloth(int i) {
    return "Cloth " + std::to_string(i);
}
std::string sheet(int i) {
    return "Sheet " + std::to_string(i);
}
std::string segment(int i) {
    return "Segment " + std::to_string(i);
}
std::string marker(int i) {
    return "Marker " + std::to_string(i);
}

class TailorShop : public ::testing::Test {
  protected:
    TestGame g;
    LayoutSheet* shop = nullptr;

    void SetUp() override {
        g.open("3.TailorShopScene");
        ASSERT_EQ(g.engine().lastSceneError(), "");
        shop = g.find("Shop")->get<LayoutSheet>();
        ASSERT_NE(shop, nullptr);
    }
    float fill(const std::string& name) { return g.find(name)->image->fill(); }
    Vec3 at(const std::string& name) {
        const Object* o = g.find(name);
        if (!o) ADD_FAILURE() << name << " is not on screen";
        return o ? o->position() : Vec3{};
    }
    int traced() { return g.find("Rubber")->get<LineCollider>()->nextSegment(); }

    // The hint hand that shows now; a step shows exactly one.
    std::string hint() {
        const auto shown = shownHands(g);
        EXPECT_LE(shown.size(), 1u) << "more than one hand at once";
        return shown.empty() ? "" : *shown.begin();
    }
    // How close the shown hand's fingertip comes to a point over a few
    // rounds of its motion, whichever hand the steps show meanwhile.
    float closestFingertip(Vec3 target, double seconds = 3) {
        float best = 1e9f;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            g.frames(1);
            const std::string name = hint();
            if (name.empty()) return best;
            best = std::min(best, distance(fingertipOf(*g.find(name)), target));
        }
        return best;
    }

    void chooseAndWait(int c) {
        g.tap(cloth(c));
        g.seconds(1.2);
    }
    void pullTapeTo(float x) {
        g.press("TapeRoll");
        g.dragTo({x, -2.35f, 0}, 30);
        g.release();
    }
    void measure(int c) {
        chooseAndWait(c);
        g.tap("BtnTape");
        pullTapeTo(-3.3f);
    }
    // The rubber carried by the finger through the points, then let go.
    void rub(const std::vector<Vec3>& through) {
        g.press("Rubber");
        for (const Vec3& p : through) g.dragTo(p, 30);
        g.release();
        g.settle();
    }
    void trace() {
        g.tap("BtnRubber");
        rub({at(segment(1)), at(segment(8))});
    }
    // Where the scissors' middle goes for their blades to cut a marker
    // (remembered: a cut marker is gone).
    Vec3 cutting(int m) {
        if (!markers_.count(m)) markers_[m] = at(marker(m)) + Vec3{kBladeReach, 0, 0};
        return markers_[m];
    }
    void rememberMarkers() {
        for (int m = 1; m <= ScissorCut::kMarkers; ++m) cutting(m);
    }

  private:
    std::map<int, Vec3> markers_;
};

// Two cloth taps some frames apart. A tap is a press and a release a frame
// apart; the roll stops a second (60 frames) after its click, and only then
// does another choice count. The sheet under the cut piece must be the one
// on the roll, alone: a sheet still unrolling when it is emptied must not
// fill again.
TEST(TailorShopChoice, ASecondClothCountsOnlyOnceTheRollStopsAndLeavesOneSheet) {
    struct Case {
        int first, waited, second, laid;
    };
    const Case cases[] = {
        {1, 0, 3, 1},  {1, 30, 3, 1}, {1, 56, 3, 1}, {1, 57, 3, 1}, {1, 58, 3, 3},
        {1, 59, 3, 3}, {1, 60, 3, 3}, {1, 61, 3, 3}, {1, 62, 3, 3}, {1, 63, 3, 3},
        {1, 64, 3, 3}, {1, 66, 3, 3}, {1, 90, 3, 3}, {4, 60, 0, 0}, {0, 61, 4, 4},
        {2, 0, 2, 2},  {2, 60, 2, 2}, {2, 62, 2, 2}, {2, 90, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cloth " + std::to_string(c.first) + ", " + std::to_string(c.waited) +
                     " frames, cloth " + std::to_string(c.second));
        TestGame g;
        g.open("3.TailorShopScene");
        g.tap(cloth(c.first));
        g.frames(c.waited);
        const bool stopped = g.find("ClothRoll")->position().x > kRollEnd.x - 1e-3f;
        g.tap(cloth(c.second));
        if (stopped) {
            // Taken: the roll starts again and the sheet starts from empty.
            EXPECT_LT(g.find("ClothRoll")->position().x, -3.3f);
            EXPECT_LT(g.find(sheet(c.second))->image->fill(), 0.1f);
        }
        g.seconds(2);
        for (int s = 0; s < 5; ++s)
            EXPECT_FLOAT_EQ(g.find(sheet(s))->image->fill(), s == c.laid ? 1 : 0) << sheet(s);
        EXPECT_EQ(g.find("ClothRoll")->sprite->picture->name,
                  "cloth_roll_" + std::to_string(c.laid));
        EXPECT_NEAR(g.find("ClothRoll")->position().x, kRollEnd.x, 1e-4f);
        EXPECT_EQ(g.find("Shop")->get<LayoutSheet>()->laidCloth, c.laid);
    }
}

TEST_F(TailorShop, StartsWithTheClothButtonsAndOneHandOnThem) {
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(g.usable(cloth(i)));
    for (const char* b : {"BtnTape", "BtnRubber", "BtnScissors", "BtnNext"})
        EXPECT_FALSE(g.usable(b)) << b;
    EXPECT_EQ(g.find("TraceGuide"), nullptr) << "the line is hidden until the rubber comes";
    EXPECT_EQ(g.find("Scissors"), nullptr);
    for (const char* tool : {"TapeRoll", "Rubber", "TapeMark", "ClothRoll"})
        EXPECT_EQ(g.alpha(tool), 0) << tool;
    EXPECT_EQ(hint(), "Indicator");
    EXPECT_LT(closestFingertip(at(cloth(2))), 0.5f);
}

// A child mashing: every button before its turn, cloth buttons over and
// over while the roll rolls, the tape button twice.
TEST_F(TailorShop, ButtonsPressedOutOfTurnDoNothing) {
    for (const char* b : {"BtnNext", "BtnScissors", "BtnRubber", "BtnTape"}) g.tap(b);
    EXPECT_EQ(g.alpha("TapeRoll"), 0);
    EXPECT_EQ(g.alpha("Rubber"), 0);
    EXPECT_EQ(g.find("TraceGuide"), nullptr);
    EXPECT_EQ(g.find("Scissors"), nullptr);
    EXPECT_EQ(hint(), "Indicator");

    g.tap(cloth(3));
    for (int i : {0, 4, 4, 1, 3, 2}) g.tap(cloth(i));
    EXPECT_EQ(g.find("ClothRoll")->sprite->picture->name, "cloth_roll_3");
    for (const char* b : {"BtnRubber", "BtnScissors", "BtnNext"}) g.tap(b);
    EXPECT_EQ(g.alpha("Rubber"), 0);
    EXPECT_EQ(g.find("Scissors"), nullptr);
    EXPECT_EQ(hint(), "Indicator (1)");

    // The tape while the roll still rolls: allowed, and the rolling cloth is laid.
    g.tap("BtnTape");
    g.tap("BtnTape");
    EXPECT_EQ(g.alpha("TapeRoll"), 255);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(g.usable(cloth(i)));
    g.tap(cloth(0));
    g.seconds(1.2);
    EXPECT_EQ(shop->laidCloth, 3);
    EXPECT_FLOAT_EQ(fill(sheet(3)), 1);
    EXPECT_FLOAT_EQ(fill(sheet(0)), 0);
    g.tap("BtnRubber");
    EXPECT_EQ(g.alpha("Rubber"), 0) << "not before the tape reaches its mark";
    EXPECT_TRUE(traceEvents(g.trace(), "load_scene").empty());
}

TEST_F(TailorShop, TheTapeCountsOnlyOncePulledOntoItsMark) {
    chooseAndWait(2);
    g.tap("BtnTape");
    EXPECT_EQ(hint(), "Indicator (2)");
    EXPECT_EQ(g.alpha("TapeMark"), 255);
    // The hand goes from the roll to the mark.
    EXPECT_LT(closestFingertip(at("TapeRoll")), 0.35f);
    EXPECT_LT(closestFingertip(at("TapeMark")), 0.35f);

    // Up and down as well as left: the roll keeps to the table edge; let go
    // half way, it stays there and has not reached the mark.
    g.press("TapeRoll");
    g.dragTo({1, 0, 0}, 20);
    g.dragTo({0, -3, 0}, 20);
    EXPECT_NEAR(at("TapeRoll").y, TapeRollDrag::kRollY, 1e-4f);
    g.release();
    g.settle();
    EXPECT_NEAR(at("TapeRoll").x, 0, 0.01f);
    EXPECT_FALSE(shop->tapeReached());
    EXPECT_FALSE(g.usable("BtnRubber"));
    EXPECT_EQ(hint(), "Indicator (2)");

    pullTapeTo(shop->tapeLimitX + 0.05f);
    EXPECT_FALSE(shop->tapeReached()) << "not yet past the mark";
    pullTapeTo(at("TapeMark").x);
    EXPECT_TRUE(shop->tapeReached()) << "pulled onto the mark, it has passed it";
    Object& roll = *g.find("TapeRoll");
    EXPECT_EQ(roll.get<TapeRollDrag>(), nullptr) << "the roll can no longer be dragged";
    EXPECT_FALSE(roll.sound->enabled());
    EXPECT_TRUE(g.usable("BtnRubber"));
    EXPECT_EQ(hint(), "Indicator (3)");
    EXPECT_LT(closestFingertip(at("BtnRubber")), 0.6f);
    const Vec3 left = roll.position();
    g.press("TapeRoll");
    g.dragTo({2, -2.35f, 0}, 10);
    g.release();
    EXPECT_NEAR(roll.position().x, left.x, 1e-4f);
}

// Segments count strictly from the green start on the left; the hand shows
// the rubber carried there and rubbed along to the right.
TEST_F(TailorShop, TheRubberCountsSegmentsInOrderWhicheverWayItIsSwept) {
    struct Case {
        const char* name;
        std::vector<int> through;  // segments the finger sweeps to, in turn
        int counted;
    };
    const Case cases[] = {
        {"from the start to the end", {1, 8}, 8},
        {"from the end to the start", {8, 1}, 1},
        {"to the start, then back to the end", {8, 1, 8}, 8},
        {"to the middle and back out again", {4, 1, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame g;
        g.open("3.TailorShopScene");
        g.tap(cloth(0));
        g.seconds(1.2);
        g.tap("BtnTape");
        g.press("TapeRoll");
        g.dragTo({-3.3f, -2.35f, 0}, 30);
        g.release();
        g.tap("BtnRubber");
        g.press("Rubber");
        for (int s : c.through) g.dragTo(g.find(segment(s))->position(), 30);
        // Still held: let go, its glide home would rub on over the line.
        Object& rubber = *g.find("Rubber");
        EXPECT_EQ(rubber.get<LineCollider>()->nextSegment(), c.counted);
        for (int s = 1; s <= 8; ++s)
            EXPECT_EQ(g.alpha(segment(s)), s <= c.counted ? 0 : 255) << segment(s);
        EXPECT_NEAR(g.find("Line")->image->fill(), std::min(1.0f, 0.2f * c.counted), 1e-5f);
        EXPECT_EQ(g.usable("BtnScissors"), c.counted == 8);
        EXPECT_EQ(rubber.sprite->colour.a, c.counted == 8 ? 0 : 255);
        EXPECT_EQ(rubber.colliders.empty(), c.counted == 8) << "no contacts once traced";
        g.release();
        g.settle();
        EXPECT_NEAR(distance(rubber.position(), RubberDrag::home), 0, 1e-4f)
            << "let go, it glides home";
    }
}

TEST_F(TailorShop, TheRubberDroppedAnywhereGoesHomeAndTracingGoesOnFromWhereItStopped) {
    measure(1);
    g.tap("BtnRubber");
    EXPECT_EQ(hint(), "Indicator (4)");
    for (const char* p : {"Rubber", "Segment 1", "Segment 8"})
        EXPECT_LT(closestFingertip(at(p)), 0.35f) << "the hand passes " << p;

    // On a button, off the sheet, in a corner: it always glides back.
    for (Vec3 drop : {at("BtnNext"), Vec3{-4.5f, 3, 0}, Vec3{0, -3.1f, 0}}) {
        rub({drop});
        EXPECT_NEAR(distance(at("Rubber"), RubberDrag::home), 0, 1e-4f);
    }
    EXPECT_EQ(traced(), 0);

    // Let go after three; the glide home rubs on over the next few.
    rub({at(segment(1)), at(segment(3))});
    const int before = traced();
    EXPECT_GE(before, 3);
    EXPECT_LT(before, 8);
    EXPECT_FALSE(g.usable("BtnScissors"));
    EXPECT_EQ(hint(), "Indicator (4)");
    rub({at(segment(before)), at(segment(8))});
    EXPECT_EQ(traced(), 8);
    g.frames(1);
    EXPECT_EQ(hint(), "Indicator (5)");
    EXPECT_LT(closestFingertip(at("BtnScissors")), 0.6f);
}

TEST_F(TailorShop, TheScissorsClearTheirButtonAndCutMarkersOnlyInOrder) {
    measure(3);
    trace();
    g.tap("BtnScissors");
    ASSERT_NE(g.find("Scissors"), nullptr);
    rememberMarkers();
    EXPECT_EQ(g.alpha("TapeRoll"), 0);
    EXPECT_EQ(g.alpha("TapeMark"), 0);
    EXPECT_FLOAT_EQ(fill("TapeLine"), 0);
    EXPECT_EQ(hint(), "Indicator (6)");

    // Nothing to press on the scissors is under a button, or the button
    // would take the press.
    const Object& s = *g.find("Scissors");
    for (const char* b : {"BtnTape", "BtnRubber", "BtnScissors", "BtnNext"}) {
        const Object& button = *g.find(b);
        const Vec2 gap = {std::fabs(s.position().x - button.position().x) -
                              (s.pick->size.x + button.button->size.x) / 2,
                          std::fabs(s.position().y - button.position().y) -
                              (s.pick->size.y + button.button->size.y) / 2};
        EXPECT_TRUE(gap.x > 0 || gap.y > 0) << "the scissors lie under " << b;
    }
    EXPECT_LT(closestFingertip(at("Scissors")), 0.35f);
    EXPECT_LT(closestFingertip(cutting(1)), 0.35f);
    EXPECT_LT(closestFingertip(cutting(7)), 0.35f);

    // Straight to the third marker: nothing; then one and two, and let go.
    auto* cutter = g.find("Scissors")->get<ScissorCut>();
    g.press("Scissors");
    g.dragTo(cutting(3), 30);
    EXPECT_EQ(cutter->nextMarker(), 0);
    EXPECT_NE(g.find(marker(3)), nullptr);
    g.dragTo({4, 0.6f, 0}, 30);
    g.dragTo(cutting(2), 30);
    g.release();
    g.settle();
    EXPECT_EQ(cutter->nextMarker(), 2);
    EXPECT_EQ(g.find(marker(1)), nullptr) << "a cut marker is gone";
    EXPECT_NEAR(fill("Line"), 0.7f, 1e-5f);
    EXPECT_NEAR(distance(at("Scissors"), cutting(2)), 0, 0.01f) << "they stay where let go";
    EXPECT_FALSE(g.find("Scissors")->sound->enabled());

    g.press("Scissors");
    g.dragTo(cutting(7), 60);
    g.release();
    EXPECT_EQ(cutter->nextMarker(), 7);
    EXPECT_EQ(g.find("Scissors"), nullptr) << "put away once the cut is done";
    EXPECT_FALSE(LayoutSheet::scissorcut);
}

// The whole scene as a child plays it, step by step, with the hand that
// shows each step.
TEST_F(TailorShop, PlayedToTheEndTheCutPieceIsTheLaidClothAndTheChoiceIsKept) {
    chooseAndWait(4);
    EXPECT_EQ(hint(), "Indicator (1)");
    EXPECT_LT(closestFingertip(at("BtnTape")), 0.6f);
    g.tap("BtnTape");
    pullTapeTo(-3.3f);
    EXPECT_EQ(hint(), "Indicator (3)");
    trace();
    g.frames(1);
    g.tap("BtnScissors");
    rememberMarkers();
    g.press("Scissors");
    g.dragTo(cutting(1), 30);
    // The seventh marker: its contact sets the flag, which the next frame's
    // check consumes; the cut piece follows one frame later.
    for (int m = 2; m <= 7 && g.find("Scissors"); ++m) {
        const int frames = 12;
        const Vec3 from = g.find("Scissors")->position(), to = cutting(m);
        for (int f = 1; f <= frames && !LayoutSheet::scissorcut; ++f)
            g.moveTo(from + (to - from) * (static_cast<float>(f) / frames));
    }
    ASSERT_TRUE(LayoutSheet::scissorcut);
    EXPECT_EQ(g.alpha("CutSheet"), 0);
    g.frames(1);
    EXPECT_FALSE(LayoutSheet::scissorcut);
    EXPECT_EQ(g.find("Scissors"), nullptr);
    EXPECT_EQ(g.alpha("ClothRoll"), 0);
    EXPECT_FLOAT_EQ(fill(sheet(4)), 0);
    EXPECT_FLOAT_EQ(fill("Line"), 0);
    EXPECT_FALSE(g.usable("BtnScissors"));
    EXPECT_EQ(g.alpha("CutSheet"), 0);
    EXPECT_FALSE(g.usable("BtnNext"));
    EXPECT_EQ(hint(), "");
    g.frames(1);
    EXPECT_EQ(g.alpha("CutSheet"), 255);
    EXPECT_EQ(g.find("CutSheet")->sprite->picture->name, "cloth_cut_4");
    EXPECT_TRUE(g.usable("BtnNext"));
    EXPECT_EQ(hint(), "Indicator (7)");
    EXPECT_LT(closestFingertip(at("BtnNext")), 0.65f);
    g.release();

    g.tap("BtnNext");
    EXPECT_EQ(PlayerChoices::cloth, 4) << "stored at once";
    EXPECT_EQ(hint(), "");
    g.frames(29);
    EXPECT_TRUE(traceEvents(g.trace(), "load_scene").empty());
    g.frames(2);
    const auto loads = traceEvents(g.trace(), "load_scene");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["number"], 3);
}

// The colour most of a picture is drawn in, as the game draws it.
SDL_Color mainColour(const std::string& picture) {
    const std::string file = std::string(FROCK_TEST_ASSETS) + "/art/" + picture + ".svg";
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(file.c_str()),
                                                                SDL_FreeSurface);
    EXPECT_NE(loaded, nullptr) << file;
    if (!loaded) return {};
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    std::map<Uint32, int> counts;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (p[3] == 255) ++counts[(Uint32{p[0]} << 16) | (Uint32{p[1]} << 8) | p[2]];
        }
    Uint32 best = 0;
    int most = 0;
    for (const auto& [c, n] : counts)
        if (n > most) best = c, most = n;
    return {Uint8(best >> 16), Uint8(best >> 8), Uint8(best), 255};
}

TEST(TailorShopArt, TheRubberStandsOutOnEveryCloth) {
    const SDL_Color rubber = mainColour("rubber");
    for (int i = 0; i < 5; ++i) {
        const SDL_Color c = mainColour("cloth_sheet_" + std::to_string(i));
        const float d = std::sqrt(std::pow(rubber.r - c.r, 2.0f) + std::pow(rubber.g - c.g, 2.0f) +
                                  std::pow(rubber.b - c.b, 2.0f));
        EXPECT_GT(d, 60) << "cloth " << i;
    }
}

}  // namespace
