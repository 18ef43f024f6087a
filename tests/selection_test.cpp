// The animal selection: the choice, its timing, the banner and the blinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "AdTestSupport.h"
#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "core/PlayerChoices.h"
#include "menus/SelectAnimal.h"
#include "platform/driver/Autoplay.h"
#include "platform/store/Store.h"

using namespace frock;
using nlohmann::json;

namespace {

// Collects the scene numbers of the trace's load_scene events in trace order. Repeats are kept, so
// {2, 2} tells two requests for the same scene from one.
std::vector<int> loads(TestGame& g) {
    std::vector<int> out;
    for (const json& l : traceEvents(g.trace(), "load_scene")) out.push_back(l["number"]);
    return out;
}

TEST(Selection, StartingResetsTheChoiceAndMakesAnInterstitialDue) {
    struct Case {
        bool bannerHidden;
        std::vector<std::string> calls;
    } cases[] = {{true, {"show_banner"}}, {false, {}}};
    for (const Case& c : cases) {
        TestGame g;
        PlayerChoices::animal = 3;  // as a replay from the dressing room finds it
        // Set before the scene opens, because its start is what reads the flag: a hidden banner
        // gives one show_banner call, a banner already up gives none, and both end with the flag
        // false.
        GameManager::isBannerHide = c.bannerHidden;
        g.open("2.LevelSelectionScene");
        EXPECT_EQ(PlayerChoices::animal, 0);
        EXPECT_EQ(adCalls(g.trace()), c.calls);
        EXPECT_FALSE(GameManager::isBannerHide);
        EXPECT_TRUE(GameManager::showAds);
        EXPECT_FLOAT_EQ(g.engine().camera().aspect, 1.5f);
    }
}

TEST(Selection, TheSignSlidesIntoPlace) {
    TestGame g;
    g.open("2.LevelSelectionScene");
    // By 0.8 seconds the slide is over. The tap cases below use the same wait for a sign at rest,
    // and 0.1 for one still moving.
    g.seconds(0.8);
    const Vec3 at = g.find("Sign")->position();
    EXPECT_NEAR(at.x, 0, 1e-4);
    EXPECT_NEAR(at.y, 1.35, 1e-4);
}

TEST(Selection, EveryTapLeadsOnHalfASecondLaterAndTheLastStoredChoiceCounts) {
    // Headless, the loading screen swaps in the frame after it is asked for
    // and ends the waits still running: only taps in the same frame as the
    // first each get their own request.
    struct Case {
        const char* what;
        double after;  // seconds from the start to the first tap
        std::vector<std::vector<std::string>> taps;
        // Unused, hence 0, where there is only one group.
        double apart;  // seconds between the groups of taps
        // Every request expected, in order; the last one decides which scene opens.
        std::vector<int> loads;
        int number;
        const char* opened;
    } cases[] = {
        {"one animal", 0.8, {{"Animal2"}}, 0, {2}, 2, "3.TailorShopScene"},
        {"two animals at once", 0.8, {{"Animal1", "Animal4"}}, 0, {2, 2}, 4, "3.TailorShopScene"},
        {"a second animal while waiting",
         0.8,
         {{"Animal1"}, {"Animal4"}},
         0.2,
         {2},
         4,
         "3.TailorShopScene"},
        {"mashing one animal",
         0.8,
         {{"Animal3"}, {"Animal3"}, {"Animal3"}, {"Animal3"}},
         0.05,
         {2},
         3,
         "3.TailorShopScene"},
        {"animal and back at once", 0.8, {{"Animal3", "BackBtn"}}, 0, {2, 0}, 3, "1.MainScene"},
        {"back", 0.8, {{"BackBtn"}}, 0, {0}, 0, "1.MainScene"},
        {"back while the sign slides in", 0.1, {{"BackBtn"}}, 0, {0}, 0, "1.MainScene"},
        {"an animal while the sign slides in", 0.1, {{"Animal0"}}, 0, {2}, 0, "3.TailorShopScene"},
    };
    for (const Case& c : cases) {
        TestGame g;
        g.open("2.LevelSelectionScene");
        g.seconds(c.after);
        // Read before the first group, so the delay checked below runs from the first tap, however
        // many groups follow.
        const double tapped = g.engine().time().unscaledTime();
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            if (i > 0) g.seconds(c.apart);
            g.tapTogether(c.taps[i]);
        }
        // Long enough for a request of the last tap's own to show up as well. With taps 0.2 apart,
        // the second would ask at 0.7 seconds and the check comes at about 0.8, so a single 2 in
        // the list proves that the second wait was ended.
        g.seconds(0.6);
        // Stops the test on a mismatch, since the next check takes element 0 of the same events.
        ASSERT_EQ(loads(g), c.loads) << c.what;
        EXPECT_NEAR(traceEvents(g.trace(), "load_scene")[0]["t"].get<double>() - tapped, 0.5, 0.05)
            << c.what;
        EXPECT_EQ(PlayerChoices::animal, c.number) << c.what;
        // Time for the loading screen to hand over to the scene last asked for.
        g.seconds(3);
        EXPECT_EQ(LoadingScene::sceneNumber(), c.loads.back()) << c.what;
        EXPECT_EQ(g.engine().activeSceneName(), c.opened) << c.what;
        EXPECT_EQ(PlayerChoices::animal, c.number) << "kept until the selection starts again";
    }
}

// Which blink pictures are shown, as a bit set.
int blinkState(TestGame& g) {
    int bits = 0;
    // Bit i stands for picture i, and a hidden picture is not found. Blink2 alone gives 4 and none
    // gives 0; two at once would give a sum such as 3, which the timeline test rejects.
    for (int i = 0; i < 3; ++i)
        if (g.find("Blink" + std::to_string(i))) bits |= 1 << i;
    return bits;
}

// The blink pictures frame by frame from the start of the scene.
std::vector<int> blinkTimeline(std::uint64_t seed, int frames) {
    TestGame g;
    // Seeded before the scene opens, so that the same seed replays the same blinks frame for
    // frame. The press test relies on this to know in advance when a picture changes.
    g.engine().app().seed(seed);
    g.open("2.LevelSelectionScene");
    std::vector<int> states;
    for (int f = 0; f < frames; ++f) {
        // Recorded before the frame is stepped, so states[f] is what shows after f frames and
        // states[0] is the scene as opened.
        states.push_back(blinkState(g));
        g.frames(1);
    }
    return states;
}

TEST(Selection, EachBlinkClosesOneAnimalsEyesForHalfASecondWithOpenEyesBetween) {
    for (std::uint64_t seed : {1u, 2u, 9u}) {
        const std::vector<int> states = blinkTimeline(seed, 60 * 60);
        // Runs of frames with the same pictures shown.
        struct Run {
            int state, frames;
        };
        std::vector<Run> runs;
        int seen = 0, closedFrames = 0;
        for (int s : states) {
            ASSERT_TRUE(s == 0 || s == 1 || s == 2 || s == 4)
                << "never two pairs of closed eyes at once, seed " << seed;
            seen |= s;
            closedFrames += s != 0;
            // A changed state opens a new run, an equal one lengthens the last: 0, 0, 1, 1, 0
            // becomes {0, 2}, {1, 2}, {0, 1}.
            if (runs.empty() || runs.back().state != s)
                runs.push_back({s, 1});
            else
                ++runs.back().frames;
        }
        EXPECT_EQ(seen, 7) << "every animal with a blink picture blinks, seed " << seed;
        // The first and last runs are cut by the window.
        for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
            if (runs[i].state != 0) {
                EXPECT_NEAR(runs[i].frames, 30, 1) << "half a second, seed " << seed;
                EXPECT_EQ(runs[i - 1].state, 0) << "open eyes before each blink, seed " << seed;
            } else {
                // At 60 frames a second this is 1.5 to 3 seconds, 90 to 180 frames, with one frame
                // to spare at either end.
                EXPECT_GE(runs[i].frames, 89) << "open for a while, seed " << seed;
                EXPECT_LE(runs[i].frames, 181) << "and blinking again, seed " << seed;
            }
        }
        // A blink of 30 frames after a pause of at least 89 fills about a quarter of the time at
        // most, so a third leaves room for the cut runs.
        EXPECT_LT(closedFrames, static_cast<int>(states.size()) / 3) << seed;
    }
}

TEST(Selection, ATapOnAnAnimalChoosesItWhateverTheBlinkDoesDuringThePress) {
    // Press at every frame of two blinks and their pauses, holding a few
    // frames; where a blink picture changes during the hold, that animal is
    // the one pressed.
    constexpr std::uint64_t kSeed = 5;
    constexpr int kHold = 3;
    const std::vector<int> states = blinkTimeline(kSeed, 300);
    int straddled = 0;
    for (int k = 0; k + kHold < static_cast<int>(states.size()); ++k) {
        // Away from any change the presses go round all five animals, including the two without a
        // blink picture.
        int animal = k % 5;
        for (int i = 0; i < 3; ++i)
            if (((states[k] ^ states[k + kHold]) >> i) & 1) animal = i;
        const std::string name = "Animal" + std::to_string(animal);
        TestGame g;
        g.engine().app().seed(kSeed);
        g.open("2.LevelSelectionScene");
        g.frames(k);
        const int atPress = blinkState(g);
        g.press(name);
        g.frames(kHold - 1);
        // Measured in the running game, not taken from the timeline: adds 1 only if the pressed
        // animal's own picture changed between the press and the release.
        straddled += ((atPress ^ blinkState(g)) >> animal) & 1;
        g.release();
        g.seconds(0.6);
        EXPECT_EQ(loads(g), std::vector<int>{2}) << name << " pressed at frame " << k;
        EXPECT_EQ(PlayerChoices::animal, animal) << name << " pressed at frame " << k;
    }
    // Keeps the test from passing without meeting its subject. Two blinks have four changes, so 8
    // means two presses over each on average.
    EXPECT_GE(straddled, 8) << "presses over the start and the end of blinks";
}

TEST(Selection, BlinksWithFewerPicturesThanAnimalsDoNothingForTheMissingOnes) {
    TestGame g(true);
    g.writeScene("Pick", R"({"objects":[
      {"name":"Eyes","sprite":{"picture":"dot"},"active":false},
      {"name":"Selector","behaviours":[{"class":"SelectAnimal","fields":{"eyeblink":["Eyes"]}}]}]})");
    g.open("Pick");
    int shownFrames = 0;
    for (int f = 0; f < 30 * 60; ++f) {
        g.frames(1);
        shownFrames += g.find("Eyes") != nullptr;
    }
    // The picture starts inactive, so frames showing it come from blinks alone. The upper bound is
    // 600 of 1800 frames.
    EXPECT_GT(shownFrames, 0);
    EXPECT_LT(shownFrames, 30 * 60 / 3);
}

TEST(Selection, OfflineTheMenuClearsTheInterstitialYetLeavingTheSelectionAsksForOne) {
    TestGame g(false, false);
    OfflineAdService& ads = installOfflineAds(g, false);  // every load fails, as offline
    // A returning player: the privacy popup and the consent panel answered.
    g.engine().store().setInt("Consent", 1);
    g.engine().store().setInt("ConsentSet", 0);
    g.open("1.MainScene");
    // The menu has cleared the flag here. The selection's start sets it again, which is why
    // leaving for the next scene still asks for an interstitial, once.
    EXPECT_FALSE(GameManager::showAds);
    g.seconds(1.6);
    g.tap("PlayBtn");
    g.seconds(3);
    ASSERT_EQ(g.engine().activeSceneName(), "2.LevelSelectionScene");
    g.tap("Animal0");
    g.seconds(3);
    const std::vector<std::string> calls = adCalls(g.trace());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "show_interstitial"), 1);
    EXPECT_FALSE(ads.interstitialShowing()) << "the service has none to show";
    EXPECT_FALSE(GameManager::showAds);
}

// The animal the built-in player taps for a seed of its generator.
int playerChoice(TestGame& g, std::uint64_t seed) {
    const auto* player = driver::Autoplay::instance().find("2.LevelSelectionScene");
    EXPECT_NE(player, nullptr);
    // EXPECT_NE does not leave the function, so the null case has to return before the call below.
    if (!player) return -1;
    Random choices(seed);
    // The plan is only read, none of its commands is carried out, so one open scene serves all the
    // seeds.
    const driver::Plan plan = (*player)(choices, g.engine());
    for (const driver::Command& c : plan.commands())
        if (c.op == driver::Command::Op::Tap && c.ref && c.ref->member == "AnimalSelect")
            return c.ref->arg.value_or(-1);
    // No tap on an animal, or one without a number, gives -1, which the caller's lower bound turns
    // into a failure.
    return -1;
}

TEST(Selection, TheBuiltInPlayerPicksAnyAnimalAndTheSameOneForTheSameSeed) {
    TestGame g;
    g.open("2.LevelSelectionScene");
    std::set<int> picked;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const int animal = playerChoice(g, seed);
        ASSERT_GE(animal, 0) << seed;
        ASSERT_LE(animal, 4) << seed;
        EXPECT_EQ(playerChoice(g, seed), animal) << seed;
        picked.insert(animal);
    }
    // With every pick between 0 and 4, five distinct values mean each animal came up within the 40
    // seeds.
    EXPECT_EQ(picked.size(), 5u);
}

}  // namespace
