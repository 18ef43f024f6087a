// The stitching on its real scene, played with the finger: the needle taken
// from its cushion, run along the seam (slowly, fast, back and forth, let go
// half way), the next button pressed early and late; and on small scenes of
// its own where a count or a foreign contact shows a fault more plainly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AdTestSupport.h"
#include "GameBinary.h"
#include "HintHands.h"
#include "TestGame.h"
#include "core/PlayerChoices.h"
#include "scenes/stitching/StitchingDotCollision.h"
#include "scenes/stitching/StitchingFrock.h"
#include "scenes/stitching/StitchingPlay.h"
#include "tools/RubberDrag.h"

using namespace frock;

namespace {

bool stitched(const Object& dot) {
    for (const auto& c : dot.colliders)
        if (c->shape == ShapeKind::Circle) return false;
    return true;
}

std::string pictureOf(const Object* o) {
    return o && o->sprite && o->sprite->picture ? o->sprite->picture->name : "";
}

std::vector<Object*> dotsOf(TestGame& g) {
    std::vector<Object*> dots;
    g.world().forEach([&](Object& o) {
        if (o.tag() == "Dot") dots.push_back(&o);
    });
    return dots;
}

int stitchedCount(TestGame& g) {
    int n = 0;
    for (Object* d : dotsOf(g)) n += stitched(*d);
    return n;
}

class Stitching : public ::testing::Test {
  protected:
    TestGame g;
    Object* needle = nullptr;

    void SetUp() override { openWithCloth(0); }
    void openWithCloth(int cloth) {
        PlayerChoices::cloth = cloth;
        g.open("StitchingScene");
        ASSERT_EQ(g.engine().lastSceneError(), "");
        needle = g.find("Needle");
        ASSERT_NE(needle, nullptr);
    }
    // Takes the needle by its tip and runs it through the given dots, a few
    // drag steps from one to the next; lets go unless told to hold on.
    void runThrough(const std::vector<Object*>& dots, bool letGo = true) {
        g.press("Needle");
        for (Object* d : dots) g.dragTo(d->position(), 3);
        if (letGo) g.release();
    }
};

TEST_F(Stitching, StartsWithTheChosenClothsFrockSeventyFiveDotsAndTheNeedleOnItsCushion) {
    const auto dots = dotsOf(g);
    EXPECT_EQ(dots.size(), static_cast<std::size_t>(StitchingFrock::kDots));
    EXPECT_EQ(g.find("Dot"), nullptr) << "the template's model is no dot";
    for (Object* d : dots) {
        EXPECT_EQ(d->sprite->colour.a, 255) << d->name();
        EXPECT_FALSE(stitched(*d)) << d->name();
        // A child's fingertip: a target at least 0.8 across.
        EXPECT_GE(d->colliders.front()->radius, 0.4f) << d->name();
    }
    EXPECT_EQ(g.find("Sewing")->get<StitchingFrock>()->dotsFound().size(), dots.size());
    EXPECT_FLOAT_EQ(g.engine().camera().aspect, 1.5f);
    EXPECT_EQ(StitchingDotCollision::scounter, 0);
    EXPECT_FALSE(g.usable("BtnNext"));
    EXPECT_EQ(g.alpha("Popup"), 255);
    EXPECT_EQ(g.alpha("Frock"), 255);
    // Resting, the needle touches no dot, and the finger finds it there.
    EXPECT_NEAR(needle->position().x, RubberDrag::home.x, 1e-4f);
    EXPECT_NEAR(needle->position().y, RubberDrag::home.y, 1e-4f);
    EXPECT_EQ(g.engine().pickAt(g.screenOf(needle->position())), needle);
    g.settle();
    EXPECT_EQ(stitchedCount(g), 0);
}

TEST(StitchingCloth, EachClothShowsItsOwnFrockAndAnUnknownOneKeepsTheFilesFrock) {
    const std::pair<int, const char*> cases[] = {
        {0, "cloth_cut_0"}, {1, "cloth_cut_1"}, {2, "cloth_cut_2"}, {3, "cloth_cut_3"},
        {4, "cloth_cut_4"}, {5, "cloth_cut_0"}, {-1, "cloth_cut_0"}};
    for (const auto& [cloth, picture] : cases) {
        SCOPED_TRACE(cloth);
        TestGame g;
        PlayerChoices::cloth = cloth;
        g.open("StitchingScene");
        ASSERT_EQ(g.engine().lastSceneError(), "");
        EXPECT_EQ(pictureOf(g.find("Frock")), picture);
        EXPECT_EQ(g.alpha("Frock"), 255);
    }
}

// The how-to card goes after two seconds whether or not the child has begun,
// and never stands between the finger and the needle or the dots.
TEST_F(Stitching, ThePopupGoesAfterTwoSecondsAndNeverTakesAPressOrAContact) {
    Object* popup = g.find("Popup");
    EXPECT_TRUE(popup->colliders.empty());
    EXPECT_FALSE(popup->pick);
    g.seconds(1.9);
    EXPECT_EQ(g.alpha("Popup"), 255);
    EXPECT_NE(g.engine().pickAt(g.screenOf(popup->position())), popup);
    g.seconds(0.2);
    EXPECT_EQ(g.alpha("Popup"), 0);
}

TEST_F(Stitching, StitchesBegunAtOnceLeaveThePopupToGoOnTime) {
    const auto dots = dotsOf(g);
    runThrough({dots[0], dots[1], dots[2]});
    EXPECT_GT(StitchingDotCollision::scounter, 0);
    g.seconds(2);
    EXPECT_EQ(g.alpha("Popup"), 0);
}

// The whole seam in its order, as a child runs it round: every dot is met
// once, turns into a stitch and takes no more contacts; the needle goes
// away with the last one, the cheer and the fanfare play once, and the next
// button leads to the decoration half a second after it is pressed.
TEST_F(Stitching, RunRoundTheSeamEveryDotIsStitchedOnceAndTheSceneMovesOn) {
    const auto dots = dotsOf(g);
    runThrough(dots, false);
    g.frames(1);
    for (Object* d : dots) {
        EXPECT_TRUE(stitched(*d)) << d->name();
        EXPECT_EQ(pictureOf(d), "stitching_stitch") << d->name();
    }
    EXPECT_EQ(g.find("Needle"), nullptr) << "put away";
    EXPECT_TRUE(g.usable("BtnNext"));
    EXPECT_EQ(StitchingDotCollision::scounter, 0);
    g.release();
    g.settle(2.5);
    const std::string t = g.trace();
    EXPECT_EQ(countEvents(t, "sound", "Cheer"), 1);
    EXPECT_EQ(countEvents(t, "sound", "Fanfare"), 1);
    EXPECT_EQ(countEvents(t, "particle", "Burst"), 1);
    EXPECT_EQ(StitchingDotCollision::scounter, 0);

    g.tap("BtnNext");
    g.seconds(0.4);
    EXPECT_TRUE(traceEvents(g.trace(), "load_scene").empty()) << "half a second first";
    g.seconds(0.2);
    const auto loads = traceEvents(g.trace(), "load_scene");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["number"], 7);
}

// A hand shows the needle taken by its shaft and its tip brought to the
// seam, and goes once the needle is taken; with the seam stitched a hand
// shows the next button.
TEST_F(Stitching, AHandShowsTheNeedleToTheSeamAndLaterTheNextButton) {
    EXPECT_EQ(shownHands(g), std::set<std::string>{"Indicator"});
    const Vec3 shaft{0.3f, 0.3f, 0};
    EXPECT_LT(closestFingertip(g, "Indicator", needle->position() + shaft), 0.2f);
    float toSeam = 1e9f;
    for (Object* d : dotsOf(g))
        toSeam = std::min(toSeam, closestFingertip(g, "Indicator", d->position() + shaft, 1.3));
    EXPECT_LT(toSeam, 0.2f) << "the tip onto a dot of the seam";
    runThrough(dotsOf(g), false);
    g.frames(1);
    g.release();
    EXPECT_EQ(shownHands(g), std::set<std::string>{"Indicator (1)"});
    EXPECT_LT(closestFingertip(g, "Indicator (1)", g.find("BtnNext")->position()), 0.6f);
}

// The top first, then the hem, then back over the top: any order counts,
// and a stitch crossed again is no second stitch.
TEST_F(Stitching, DotsCountInAnyOrderAndEachOnlyOnce) {
    const auto dots = dotsOf(g);
    runThrough({dots[40], dots[36], dots[40]}, false);
    const int top = StitchingDotCollision::scounter;
    EXPECT_GT(top, 0);
    EXPECT_EQ(top, stitchedCount(g));
    for (int pass = 0; pass < 3; ++pass) {
        g.dragTo(dots[36]->position(), 3);
        g.dragTo(dots[40]->position(), 3);
    }
    EXPECT_EQ(StitchingDotCollision::scounter, top) << "back and forth over the same stitches";
    g.dragTo(dots[5]->position(), 8);
    EXPECT_GT(StitchingDotCollision::scounter, top);
    EXPECT_EQ(StitchingDotCollision::scounter, stitchedCount(g));
    g.release();
    g.settle();
    EXPECT_EQ(StitchingDotCollision::scounter, stitchedCount(g));
    EXPECT_TRUE(g.find("Needle")) << "not done yet";
    EXPECT_FALSE(g.usable("BtnNext"));
}

// A swipe faster than the screen: the whole hem crossed in one frame still
// stitches every dot on it.
TEST_F(Stitching, AFastSweepAlongTheHemStitchesEveryDotItCrosses) {
    g.press("Needle");
    // Round the right of the frock, clear of its seam, to the hem's end.
    g.dragTo({3.0f, -0.4f, 0}, 3);
    g.dragTo({3.0f, -2.0f, 0}, 3);
    g.dragTo({2.5f, -2.0f, 0}, 2);
    ASSERT_EQ(StitchingDotCollision::scounter, 0) << "the way there touches no dot";
    g.moveTo({-3.9f, -1.95f, 0});
    g.frames(1);
    int hem = 0;
    for (Object* d : dotsOf(g))
        if (d->position().y < -1.75f) {
            ++hem;
            EXPECT_TRUE(stitched(*d)) << d->name();
        }
    EXPECT_GE(hem, 20);
    EXPECT_EQ(StitchingDotCollision::scounter, stitchedCount(g));
    g.release();
}

// A child who lets go half way: the needle glides back to its cushion and
// what is stitched stays stitched; taken up again it goes on from there.
TEST_F(Stitching, LettingGoHalfWayKeepsTheStitchesAndTheNeedleComesBack) {
    const auto dots = dotsOf(g);
    runThrough(std::vector<Object*>(dots.begin(), dots.begin() + 30));
    const int half = StitchingDotCollision::scounter;
    EXPECT_GE(half, 30);
    g.settle();
    EXPECT_NEAR(needle->position().x, RubberDrag::home.x, 1e-3f);
    EXPECT_NEAR(needle->position().y, RubberDrag::home.y, 1e-3f);
    EXPECT_EQ(StitchingDotCollision::scounter, stitchedCount(g)) << "the glide home counts too";
    EXPECT_FALSE(g.usable("BtnNext"));
    runThrough(std::vector<Object*>(dots.begin() + 28, dots.end()), false);
    g.frames(1);
    EXPECT_EQ(stitchedCount(g), StitchingFrock::kDots);
    EXPECT_TRUE(g.usable("BtnNext"));
}

// Mashing: the next button before the stitching does nothing, nor do taps on
// the needle where it rests, nor presses on the dots themselves.
TEST_F(Stitching, MashingTheButtonTheNeedleAndTheDotsDoesNothing) {
    for (int i = 0; i < 5; ++i) {
        g.tap("BtnNext");
        g.tap("Needle");
        g.tap(dotsOf(g)[static_cast<std::size_t>(i * 11)]->name());
    }
    g.seconds(1);
    EXPECT_EQ(stitchedCount(g), 0);
    EXPECT_TRUE(traceEvents(g.trace(), "load_scene").empty());
}

// Small scenes of their own, where a foreign contact or a count past the
// seam's shows its effect plainly.
const char* kArt =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' "
    "viewBox='0 0 10 10'><circle cx='5' cy='5' r='4' fill='#0f0'/></svg>";

TEST(StitchingContacts, OnlyDotsAreStitched) {
    TestGame g(true);
    g.writeFile("art/stitch.svg", kArt);
    g.writeScene("Contacts", R"({"objects": [
      {"name": "Needle", "position": [-3, 0], "sprite": {"picture": "dot", "size": [0.3, 0.3]},
       "colliders": [{"type": "circle", "radius": 0.1}],
       "behaviours": [{"class": "RubberDrag"},
                      {"class": "StitchingDotCollision", "fields": {"wdot": "stitch"}}]},
      {"name": "Pin", "tag": "Pin", "position": [-1, 0], "sprite": {"picture": "dot", "size": [0.3, 0.3]},
       "colliders": [{"type": "circle", "radius": 0.2}]},
      {"name": "Plain", "position": [0, 0], "sprite": {"picture": "dot", "size": [0.3, 0.3]},
       "colliders": [{"type": "circle", "radius": 0.2}]},
      {"name": "Box", "tag": "Dot", "position": [1, 0], "sprite": {"picture": "dot", "size": [0.3, 0.3]},
       "colliders": [{"type": "box", "size": [0.4, 0.4]}]},
      {"name": "Real", "tag": "Dot", "position": [2, 0], "sprite": {"picture": "dot", "size": [0.3, 0.3]},
       "colliders": [{"type": "circle", "radius": 0.2}]}]})");
    g.open("Contacts");
    ASSERT_EQ(g.engine().lastSceneError(), "");
    g.press("Needle");
    g.dragTo({3, 0, 0}, 30);
    g.dragTo({-3, 0, 0}, 30);
    g.release();
    for (const char* other : {"Pin", "Plain"}) {
        EXPECT_EQ(pictureOf(g.find(other)), "dot") << other;
        EXPECT_EQ(g.find(other)->colliders.size(), 1u) << other;
    }
    // A "Dot" without a circle has nothing to lose; it is no stitch.
    EXPECT_EQ(pictureOf(g.find("Box")), "dot");
    EXPECT_EQ(pictureOf(g.find("Real")), "stitch");
    EXPECT_TRUE(g.find("Real")->colliders.empty());
    EXPECT_EQ(StitchingDotCollision::scounter, 1);
}

// A scene with two dots more than the seam takes: nothing at 74, the
// completion in the frame after the 75th, and never again.
TEST(StitchingCount, TheCompletionRunsOnceAtExactlySeventyFive) {
    TestGame g(true);
    g.writeFile("art/stitch.svg", kArt);
    constexpr int kCols = 11, kRows = 7;
    std::string positions;
    std::vector<Vec3> order;  // row by row, turning at each end
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const int col = r % 2 ? kCols - 1 - c : c;
            const Vec3 p{-4.0f + 0.8f * static_cast<float>(col),
                         2.4f - 0.8f * static_cast<float>(r), 0};
            order.push_back(p);
            positions += (positions.empty() ? "[" : ", [") + std::to_string(p.x) + ", " +
                         std::to_string(p.y) + "]";
        }
    g.writeScene("Count", R"({"objects": [
      {"name": "Dot", "tag": "Dot", "sprite": {"picture": "dot", "size": [0.2, 0.2]},
       "colliders": [{"type": "circle", "radius": 0.1}],
       "template": {"positions": [)" +
                              positions + R"(]}},
      {"name": "Needle", "position": [-4, 3], "sprite": {"picture": "dot", "size": [0.3, 0.3]},
       "colliders": [{"type": "circle", "radius": 0.1}],
       "behaviours": [{"class": "Drag"},
                      {"class": "StitchingDotCollision", "fields": {"wdot": "stitch"}}]},
      {"name": "Thread", "sprite": {"picture": "dot"}},
      {"name": "Frock", "sprite": {"picture": "dot"}},
      {"name": "Popup", "sprite": {"picture": "dot"}},
      {"name": "Burst", "particles": {"picture": "dot"}},
      {"name": "Cheer", "sound": {"clip": "beep"}},
      {"name": "Fanfare", "sound": {"clip": "beep"}},
      {"name": "Canvas", "canvas": {"scale": 1}},
      {"name": "Next", "parent": "Canvas", "position": [4, -2.5],
       "button": {"size": [1, 1], "interactable": false,
                  "onClick": [{"object": "Sewing", "call": "StitchingFrock.OpenNextScene"}]}},
      {"name": "Sewing", "behaviours": [{"class": "StitchingFrock", "fields": {
        "sm": "Thread", "frock": "Frock", "popup": "Popup", "frockArray": ["dot"],
        "nextbut": "Next", "psy": "Burst", "ads": "Cheer", "adis": "Fanfare"}}]}]})");
    std::filesystem::copy_file(std::filesystem::path(FROCK_TEST_ASSETS) / "sounds" / "beep.ogg",
                               g.dir() / "assets" / "sounds" / "beep.ogg");
    g.open("Count");
    ASSERT_EQ(g.engine().lastSceneError(), "");
    ASSERT_EQ(g.find("Sewing")->get<StitchingFrock>()->dotsFound().size(), 77u);
    g.press("Needle");
    g.dragTo(order[0], 4);
    for (std::size_t i = 1; i < order.size(); ++i) {
        g.dragTo(order[i], 4);
        g.frames(1);
        const int made = static_cast<int>(i) + 1;
        SCOPED_TRACE(made);
        ASSERT_EQ(stitchedCount(g), made);
        if (made < 75) {
            EXPECT_EQ(StitchingDotCollision::scounter, made);
            EXPECT_FALSE(g.usable("Next"));
            EXPECT_TRUE(g.find("Thread"));
        } else {
            EXPECT_EQ(StitchingDotCollision::scounter, made - 75);
            EXPECT_TRUE(g.usable("Next"));
            EXPECT_EQ(g.find("Thread"), nullptr);
        }
    }
    g.release();
    g.settle();
    EXPECT_EQ(countEvents(g.trace(), "sound", "Cheer"), 1);
    EXPECT_EQ(countEvents(g.trace(), "sound", "Fanfare"), 1);
}

// The built-in player, asked from a scene half stitched and let go of, plays
// on from what it sees to the request for the decoration.
TEST(StitchingPlayer, PlaysOnFromAHalfStitchedSeam) {
    TestGame g;
    installOfflineAds(g);
    PlayerChoices::cloth = 3;
    g.open("StitchingScene");
    ASSERT_EQ(g.engine().lastSceneError(), "");
    const auto dots = dotsOf(g);
    g.press("Needle");
    for (std::size_t i = 50; i < 70; ++i) g.dragTo(dots[i]->position(), 3);
    g.release();
    const int before = StitchingDotCollision::scounter;
    ASSERT_GT(before, 15);
    const StitchingProgress seen = stitchingProgress(g.engine());
    EXPECT_EQ(seen.dotsLeft.size(), static_cast<std::size_t>(StitchingFrock::kDots - before));

    const std::string t = g.builtInPlayerFinishes(5);
    EXPECT_EQ(sceneRequests(t), std::vector<int>{7});
    EXPECT_EQ(countEvents(t, "sound", "Cheer"), 1);
}

// The game binary, sent to the stitching by its Scene number and played by
// script through the finger: it asks for the decoration next, with the count
// back at 0 and no interstitial due.
TEST(StitchingRun, AScriptedRunStitchesTheFrockAndAsksForTheDecoration) {
    StitchingProgress fresh;
    {
        TestGame g;
        g.open("StitchingScene");
        fresh = stitchingProgress(g.engine());
    }
    ASSERT_EQ(fresh.dotsLeft.size(), static_cast<std::size_t>(StitchingFrock::kDots));
    GameBinary game;
    const GameRun r = game.run(
        {}, "goto 6\nwait 1.75\n" + scriptOf(stitchingPlay(fresh)) + "wait 1\nstate\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.events("error").empty()) << r.err;
    EXPECT_EQ(r.sceneNumbers(), (std::vector<int>{6, 7}));
    const auto names = r.sceneNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "StitchingScene"), names.end());
    const auto states = r.events("state");
    ASSERT_EQ(states.size(), 1u);
    const nlohmann::json& v = states[0]["values"];
    EXPECT_EQ(v["StitchingDotCollision.scounter"], 0);
    EXPECT_EQ(v["GameManager.showAds"], false);
    int cheers = 0;
    for (const auto& s : r.events("sound")) cheers += s["object"] == "Cheer";
    EXPECT_EQ(cheers, 1);
}

}  // namespace
