// The scene flow of a run: title, loading screen, the Scene-number table,
// the advertising hooks of the loading screen, and the fader.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AdTestSupport.h"
#include "TestGame.h"
#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "core/SceneTable.h"
#include "core/ScreenFader.h"

using namespace frock;
using nlohmann::json;

namespace {

// Counts matching log events, not occurrences: an event whose text holds the part twice still adds
// one. Events of other kinds, such as "ads", are left out, so an advert request never counts as a
// log line.
int countLog(const std::string& trace, const std::string& part) {
    int n = 0;
    for (const json& j : traceEvents(trace, "log"))
        if (j["text"].get<std::string>().find(part) != std::string::npos) ++n;
    return n;
}

// Gives null once the world holds no "Loader", for example after the next scene has opened, so
// callers check the result or ask only while the loading screen stays.
LoadingScene* loadingScreen(TestGame& g) {
    Object* o = g.world().find("Loader");
    return o ? o->get<LoadingScene>() : nullptr;
}

// Runs frames until the loading screen has started and had its first frame.
void enterLoading(TestGame& g, int number) {
    // The scene does not change inside this call, so frames are run until it does, five at most. A
    // failed ASSERT here ends only this helper; the calling test runs on.
    LoadingScene::LoadScene(number);
    for (int i = 0; i < 5 && g.engine().activeSceneName() != "LoadingScene"; ++i) g.frames(1);
    ASSERT_EQ(g.engine().activeSceneName(), "LoadingScene");
    g.frames(1);
}

// The table covers 0 to 10, with 0 and 10 sharing the menu. The numbers just outside and both ends
// of the int range must give null, not a neighbouring entry.
TEST(SceneTable, NumbersOpenTheirScenesAndOthersNothing) {
    EXPECT_STREQ(sceneForNumber(0), "1.MainScene");
    EXPECT_STREQ(sceneForNumber(10), "1.MainScene");
    EXPECT_STREQ(sceneForNumber(1), "2.LevelSelectionScene");
    EXPECT_STREQ(sceneForNumber(9), "6.DressingScene");
    for (int n : {-1, 11, 1000, INT32_MIN, INT32_MAX}) EXPECT_EQ(sceneForNumber(n), nullptr) << n;
}

TEST(Flow, FirstRunGoesTitleLoadingMenuWithNoAdvertising) {
    TestGame g;
    g.engine().openScene("TitleScene");
    // 240 frames are 4 s: about 2 s of title and 1.72 s of loading, which leaves roughly a quarter
    // of a second before the trace is read.
    g.frames(4 * 60);
    const std::string t = g.trace();
    auto scenes = traceEvents(t, "scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0]["name"], "TitleScene");
    EXPECT_EQ(scenes[1]["name"], "LoadingScene");
    EXPECT_EQ(scenes[2]["name"], "1.MainScene");
    // The title waits 2 s; the bar then fills in about 1.67 s.
    EXPECT_NEAR(scenes[1]["t"].get<double>() - scenes[0]["t"].get<double>(), 2.0, 0.05);
    // The bar gains 0.6 / 60 = 0.01 a frame, so it is full after 100 frames, or 1.67 s. The rest,
    // about three frames, goes on starting, leaving and changing the scene.
    EXPECT_NEAR(scenes[2]["t"].get<double>() - scenes[1]["t"].get<double>(), 1.72, 0.06);
    EXPECT_EQ(countLog(t, ".....................Loading The Desired Scene....................."),
              1);
    EXPECT_TRUE(traceEvents(t, "ads").empty());
    EXPECT_EQ(LoadingScene::sceneNumber(), 0);
}

TEST(Flow, TenAlsoLeadsToTheMenuAndUnknownNumbersStayFull) {
    for (int n : {10, 11, -1}) {
        TestGame g;
        enterLoading(g, n);
        // 150 frames outlast the 100 the bar needs, so a number that opens a scene has opened it
        // by now. For 11 and -1 the loading line is still logged once, but the screen stays with
        // its bar full.
        g.frames(150);
        const bool menu = n == 10;
        EXPECT_EQ(g.engine().activeSceneName(), menu ? "1.MainScene" : "LoadingScene") << n;
        EXPECT_EQ(countLog(g.trace(), "Loading The Desired Scene"), 1) << n;
        if (!menu) {
            EXPECT_TRUE(loadingScreen(g)->barFilled());
        }
    }
}

TEST(Flow, BarShowsHundredThenLeavesInTheNextFrameOnlyOnce) {
    TestGame g;
    GameManager::mobAdsInitialized = true;
    enterLoading(g, 11);  // opens nothing, so the screen stays to be watched
    LoadingScene* ls = loadingScreen(g);
    Object* bar = g.world().find("Bar");
    Object* label = g.world().find("Percentage");
    ASSERT_TRUE(ls && bar && label);
    // The limit of 400 frames is four times what the bar needs; a bar that stops moving then fails
    // the checks below instead of hanging the test.
    int guard = 0;
    while (bar->image->fill() < 1.0f && guard++ < 400) g.frames(1);
    EXPECT_EQ(label->text->text, "Loading: 100%");
    // The frame that fills the bar only shows 100%. The leaving steps come one frame later, so the
    // full bar is seen before anything else happens.
    EXPECT_FALSE(ls->barFilled());
    g.frames(1);
    EXPECT_TRUE(ls->barFilled());
    // With no scene to open, the full bar stays for these 100 frames, which would expose leaving
    // steps that ran again in each of them.
    g.frames(100);
    EXPECT_EQ(traceEvents(g.trace(), "ads").size(), 1u);  // one hide_banner
    EXPECT_EQ(countLog(g.trace(), "Loading The Desired Scene"), 1);
    EXPECT_TRUE(GameManager::isBannerHide);
}

TEST(Flow, FirstFrameShowsOnePercent) {
    TestGame g;
    enterLoading(g, 11);
    // One update at 0.6 x 1/60.
    EXPECT_EQ(g.world().find("Percentage")->text->text, "Loading: 1%");
}

TEST(Flow, InterstitialRequestedExactlyOnceWhenDue) {
    // The advert is promised only when one is due and the service serves
    // adverts (house adverts on a network); the request goes out either way.
    struct Case {
        bool due, houseAdverts, promised;
    };
    // All four pairings: the promise needs both flags, while the request below depends on due
    // alone. AdsText and NumText exclude each other, so exactly one of them is expected.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false},
                          Case{false, true, false}, Case{false, false, false}}) {
        const bool due = c.due;
        TestGame g(false, true);
        if (c.houseAdverts) installOfflineAds(g);
        GameManager::showAds = due;
        enterLoading(g, 11);
        EXPECT_EQ(g.world().find("AdsText") != nullptr, c.promised) << due << c.houseAdverts;
        EXPECT_EQ(g.world().find("NumText") != nullptr, !c.promised) << due << c.houseAdverts;
        g.frames(200);
        int shows = 0;
        // The comparison adds 1 for each matching event and 0 for the others.
        for (const json& e : traceEvents(g.trace(), "ads")) shows += e["op"] == "show_interstitial";
        EXPECT_EQ(shows, due ? 1 : 0);
        EXPECT_FALSE(GameManager::showAds);
        // Not initialised: neither show nor hide of the banner.
        EXPECT_EQ(traceEvents(g.trace(), "ads").size(), due ? 1u : 0u);
    }
}

TEST(Flow, BannerShownAtStartWhenHiddenAndInitialised) {
    TestGame g;
    GameManager::mobAdsInitialized = true;
    GameManager::isBannerHide = true;
    // Only the first frame has run, far from a full bar, so the single advert event can only come
    // from the start of the screen.
    enterLoading(g, 11);
    auto ads = traceEvents(g.trace(), "ads");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["op"], "show_banner");
    EXPECT_FALSE(GameManager::isBannerHide);
}

TEST(Flow, TwentyPercentLineOnlyForTwoFourSixAndOncePerVisit) {
    for (int n = 0; n <= 10; ++n) {
        TestGame g;
        enterLoading(g, n);
        // With the first frame this makes 141, past both the 20% mark near frame 20 and the full
        // bar at frame 100, so a line logged late or twice would be counted.
        g.frames(140);
        const bool expected = n == 2 || n == 4 || n == 6;
        EXPECT_EQ(countLog(g.trace(), "interstitial"), expected ? 1 : 0) << "scene number " << n;
    }
}

TEST(Flow, TheInterstitialIsAnnouncedWhenTheBarReachesTwentyPercentAndRequestedOnlyAtItsEnd) {
    for (int n : {2, 4, 6}) {
        TestGame g;
        GameManager::showAds = true;
        enterLoading(g, n);
        const float step = 0.6f / 60;
        Object* bar = g.find("Bar");
        ASSERT_NE(bar, nullptr);
        float before = 0;
        // On leaving the loop, before and at are the fills of two neighbouring frames around the
        // announcement. The fill check ends the loop if the line never comes.
        while (countLog(g.trace(), "interstitial") == 0 && bar->image->fill() < 1.0f) {
            before = bar->image->fill();
            g.frames(1);
        }
        const float at = bar->image->fill();
        EXPECT_GE(at * 100.0f, 20.0f) << n;
        EXPECT_LT(before * 100.0f, 20.0f) << "the first frame at 20 %, scene number " << n;
        // One step of tolerance, because summing 0.01 in floats may land just under 0.2 and move
        // the crossing to the next frame.
        EXPECT_NEAR(at, 0.2f, step) << n;
        EXPECT_TRUE(traceEvents(g.trace(), "ads").empty()) << "nothing is requested at 20 %, " << n;
        // From 20% the bar needs about 80 more frames, so 100 take it past the end, where the
        // request is made.
        g.frames(100);
        const auto ads = traceEvents(g.trace(), "ads");
        ASSERT_EQ(ads.size(), 1u) << n;
        EXPECT_EQ(ads[0]["op"], "show_interstitial") << "when the bar is full, " << n;
    }
}

TEST(Flow, TheLoadingScreenIsCoveredAsItLeaves) {
    TestGame g;
    enterLoading(g, 11);  // opens nothing, so the covering can be watched
    Object* bar = g.find("Bar");
    ASSERT_NE(bar, nullptr);
    // The overlay drawn over the whole screen this frame, and its opacity.
    auto overlay = [&g]() {
        const auto& cmds = g.engine().gui().commands();
        EXPECT_EQ(cmds.size(), 1u);
        if (cmds.empty()) return -1;
        EXPECT_EQ(cmds[0].x, 0);
        EXPECT_EQ(cmds[0].y, 0);
        EXPECT_EQ(cmds[0].w, static_cast<float>(g.engine().gui().screenWidth()));
        EXPECT_EQ(cmds[0].h, static_cast<float>(g.engine().gui().screenHeight()));
        return cmds[0].tint.a;
    };
    for (int guard = 0; bar->image->fill() < 1.0f && guard < 400; ++guard) g.frames(1);
    EXPECT_EQ(overlay(), 0) << "the screen has faded in while the bar filled";
    g.frames(1);  // the leaving steps
    int last = overlay();
    // At 0.8 a second the cover takes 75 frames from clear to opaque; 90 leave some to spare, and
    // the alpha may rise or hold but never drop.
    for (int f = 0; f < 90; ++f) {
        g.frames(1);
        const int now = overlay();
        EXPECT_GE(now, last) << "frame " << f;
        last = now;
    }
    EXPECT_EQ(last, 255) << "fully covered 1.25 s after the bar filled";
}

TEST(Flow, LastOfTwoQuickLoadScenesDecides) {
    TestGame g;
    // Both calls come before any frame runs. Had 11 won, the run would stay on the loading screen;
    // both requests are still traced.
    LoadingScene::LoadScene(11);
    LoadingScene::LoadScene(0);
    g.frames(150);
    EXPECT_EQ(g.engine().activeSceneName(), "1.MainScene");
    EXPECT_EQ(traceEvents(g.trace(), "load_scene").size(), 2u);
}

// A scene holding only a fader, so nothing else moves it.
void openFaderScene(TestGame& g) {
    g.writeScene("Fade", R"({"objects":[{"name":"F","behaviours":[{"class":"ScreenFader",
        "fields":{"FadingTexture":"dot"}}]}]})");
    // A scene without objects, opened to take the fader away.
    g.writeScene("Bare", R"({"objects":[]})");
    g.open("Fade");
}

TEST(Fader, OpacityStaysWithinZeroAndOneAndDrawsEveryTime) {
    TestGame g(true);
    openFaderScene(g);
    ScreenFader* f = ScreenFader::instance.get();
    ASSERT_NE(f, nullptr);
    g.frames(120);  // 2 s at 0.8 a second: clear, and stays clear
    EXPECT_FLOAT_EQ(f->opacity(), 0.0f);
    ASSERT_EQ(g.engine().gui().commands().size(), 1u);
    EXPECT_EQ(g.engine().gui().commands()[0].tint.a, 0);
    EXPECT_EQ(g.engine().gui().commands()[0].depth, -1000);
    // 1 fades towards opaque and -1 towards clear. 30 frames at 0.8 a second add 0.4; the next 120
    // would reach 2.0, so the value must be held at 1.
    f->sceneLoaded(1);
    g.frames(30);
    EXPECT_NEAR(f->opacity(), 0.4f, 0.001f);
    g.frames(120);
    EXPECT_FLOAT_EQ(f->opacity(), 1.0f);
    EXPECT_EQ(g.engine().gui().commands()[0].tint.a, 255);
    // Held game time (a popup) does not hold the fade.
    f->sceneLoaded(-1);
    g.engine().time().setTimeScale(0);
    // Half a second takes 0.4 off the full opacity even at time scale 0, so the fade has to run on
    // unscaled time.
    g.frames(30);
    EXPECT_NEAR(f->opacity(), 0.6f, 0.001f);
}

TEST(Fader, NewestFaderIsTheInstanceAndAGoneOneReadsEmpty) {
    TestGame g(true);
    openFaderScene(g);
    ScreenFader* first = ScreenFader::instance.get();
    ASSERT_NE(first, nullptr);
    g.open("Fade");
    ASSERT_TRUE(ScreenFader::instance);
    // The new one, one drawing into its fade from opaque.
    EXPECT_NEAR(ScreenFader::instance->opacity(), 1.0f - 0.8f / 60, 1e-4);
    // The fader goes with its scene and nothing replaces it, so the instance must test false
    // rather than still point at the old one.
    g.open("Bare");
    EXPECT_FALSE(ScreenFader::instance);
}

}  // namespace
