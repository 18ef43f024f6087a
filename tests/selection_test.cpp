// The animal selection: the choice, its timing, the banner and the blinks.
#include <gtest/gtest.h>

#include <set>

#include "AdTestSupport.h"
#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "menus/SelectAnimal.h"
#include "platform/store/Store.h"
#include "platform/driver/Autoplay.h"

using namespace frock;
using nlohmann::json;

namespace {

void seconds(TestGame& g, double s) {
    g.frames(static_cast<int>(s * 60 + 0.5));
}

SelectAnimal& selector(TestGame& g) {
    return *g.world().find("Selector")->get<SelectAnimal>();
}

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
        SelectAnimal::number = 3;  // as a replay from the dressing room finds it
        GameManager::isBannerHide = c.bannerHidden;
        g.open("2.LevelSelectionScene");
        EXPECT_EQ(SelectAnimal::number, 0);
        EXPECT_EQ(adCalls(g.trace()), c.calls);
        EXPECT_FALSE(GameManager::isBannerHide);
        EXPECT_TRUE(GameManager::showAds);
        EXPECT_FLOAT_EQ(g.engine().camera().aspect, 1.5f);
    }
}

TEST(Selection, TheSignSlidesIntoPlace) {
    TestGame g;
    g.open("2.LevelSelectionScene");
    seconds(g, 0.8);
    const Vec3 at = g.world().find("Sign")->position();
    EXPECT_NEAR(at.x, 0, 1e-4);
    EXPECT_NEAR(at.y, 1.35, 1e-4);
}

TEST(Selection, EveryPressLeadsOnHalfASecondLaterAndTheLastStoredChoiceCounts) {
    // The first press is a tap on the scene's button; a later one comes a
    // frame behind, as the headless loading screen swaps in a frame after it
    // is asked for and ends the waits still running.
    struct Case {
        const char* what;
        const char* tap;
        std::optional<int> then;  // an animal, or -1 for the back button
        std::vector<int> loads;
        int number;
        const char* opened;
    } cases[] = {
        {"one animal", "Animal2", std::nullopt, {2}, 2, "3.TailorShopScene"},
        {"two animals", "Animal1", 4, {2, 2}, 4, "3.TailorShopScene"},
        {"animal, then back", "Animal3", -1, {2, 0}, 3, "1.MainScene"},
        {"back", "BackBtn", std::nullopt, {0}, 0, "1.MainScene"},
    };
    for (const Case& c : cases) {
        TestGame g;
        g.open("2.LevelSelectionScene");
        seconds(g, 0.8);
        tapObject(g, c.tap);
        const double pressed = g.engine().time().unscaledTime();
        if (c.then) {
            g.frames(1);
            if (*c.then < 0)
                selector(g).ReturnToMainMenu();
            else
                selector(g).AnimalSelect(*c.then);
        }
        seconds(g, 0.6);
        EXPECT_EQ(loads(g), c.loads) << c.what;
        EXPECT_NEAR(traceEvents(g.trace(), "load_scene")[0]["t"].get<double>() - pressed, 0.5, 0.05)
            << c.what;
        EXPECT_EQ(SelectAnimal::number, c.number) << c.what;
        seconds(g, 3);
        // The later scenes may not exist yet; the loading screen then stays.
        EXPECT_EQ(LoadingScene::sceneNumber(), c.loads.back()) << c.what;
        if (g.engine().activeSceneName() != "LoadingScene") {
            EXPECT_EQ(g.engine().activeSceneName(), c.opened) << c.what;
        }
        EXPECT_EQ(SelectAnimal::number, c.number) << "kept until the selection starts again";
    }
}

// Which blink pictures are shown, as a bit set.
int blinkState(const std::vector<ObjectRef>& pictures) {
    int bits = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i] && pictures[i]->activeSelf()) bits |= 1 << i;
    return bits;
}

TEST(Selection, EachBlinkClosesOneAnimalsEyesForHalfASecondAndOpensTheSameAgain) {
    for (std::uint64_t seed : {1u, 2u, 9u}) {
        TestGame g;
        g.engine().app().seed(seed);
        g.open("2.LevelSelectionScene");
        const std::vector<ObjectRef> pictures = selector(g).eyeblink;
        ASSERT_EQ(pictures.size(), 3u);
        int seen = 0, run = 0, last = -1;
        std::vector<int> runs;
        for (int f = 0; f < 600; ++f) {
            const int state = blinkState(pictures);
            ASSERT_TRUE(state == 0 || state == 1 || state == 2 || state == 4)
                << "never two pairs of closed eyes at once, seed " << seed << " frame " << f;
            seen |= state;
            if (state == last) {
                ++run;
            } else {
                if (last > 0) runs.push_back(run);
                run = 1;
                last = state;
            }
            g.frames(1);
        }
        EXPECT_EQ(seen, 7) << "every animal blinks, seed " << seed;
        for (int r : runs) EXPECT_NEAR(r, 30, 1) << "half a second, seed " << seed;
    }
}

TEST(Selection, BlinksWithFewerPicturesThanAnimalsDoNothingForTheMissingOnes) {
    TestGame g(true);
    g.writeScene("Pick", R"({"objects":[
      {"name":"Eyes","sprite":{"picture":"dot"},"active":false},
      {"name":"Selector","behaviours":[{"class":"SelectAnimal","fields":{"eyeblink":["Eyes"]}}]}]})");
    g.open("Pick");
    int shownFrames = 0;
    for (int f = 0; f < 300; ++f) {
        g.frames(1);
        shownFrames += g.world().find("Eyes") != nullptr;
    }
    EXPECT_GT(shownFrames, 0);
    EXPECT_LT(shownFrames, 300);
}

}  // namespace

namespace {

TEST(Selection, OfflineTheMenuClearsTheInterstitialYetLeavingTheSelectionAsksForOne) {
    TestGame g(false, false);
    OfflineAdService& ads = installOfflineAds(g);
    g.engine().store().setInt("Consent", 1);
    g.open("1.MainScene");
    EXPECT_FALSE(GameManager::showAds);
    LoadingScene::LoadScene(1);
    seconds(g, 2);
    ASSERT_EQ(g.engine().activeSceneName(), "2.LevelSelectionScene");
    selector(g).AnimalSelect(0);
    seconds(g, 3);
    EXPECT_EQ(adCalls(g.trace()), std::vector<std::string>{"show_interstitial"});
    EXPECT_FALSE(ads.interstitialShowing()) << "the service never started, so it has none";
    EXPECT_FALSE(GameManager::showAds);
}

}  // namespace

namespace {

// The animal the built-in player taps for a seed of its generator.
int playerChoice(TestGame& g, std::uint64_t seed) {
    const auto* player = driver::Autoplay::instance().find("2.LevelSelectionScene");
    EXPECT_NE(player, nullptr);
    if (!player) return -1;
    Random choices(seed);
    for (const driver::Command& c : (*player)(choices, g.engine()))
        if (c.op == driver::Command::Op::Tap && c.ref && c.ref->member == "AnimalSelect")
            return c.ref->arg.value_or(-1);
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
    EXPECT_EQ(picked.size(), 5u);
}

}  // namespace
