// The main menu: its buttons and music, the exit dialog on the back key, the
// privacy page and the sound manager, on the game's own menu scene.
#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "core/LoadingScene.h"
#include "menus/ExitPopUp.h"
#include "menus/PlayButton.h"
#include "menus/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/store/Store.h"

using namespace frock;
using nlohmann::json;

namespace {

// The menu as a returning player sees it: the privacy popup already accepted.
class Menu : public ::testing::Test {
  protected:
    void SetUp() override {
        g.engine().store().setInt("Consent", 1);
        g.engine().store().setInt("ConsentSet", 0);
        g.open("1.MainScene");
    }
    void seconds(double s) { g.frames(static_cast<int>(s * 60 + 0.5)); }
    Object& obj(const char* name) {
        Object* o = g.world().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool interactable(const char* name) { return obj(name).button->interactable; }
    void back(int frames = 1) {
        g.engine().input().setBackHeld(true);
        g.frames(frames);
        g.engine().input().setBackHeld(false);
    }
    PlayButton& menu() { return *obj("Menu").get<PlayButton>(); }
    TestGame g;
};

int musicObjects(TestGame& g) {
    int n = 0;
    g.world().forEach([&](Object& o) { n += o.name() == "BGMusic"; });
    return n;
}

TEST_F(Menu, ExactlyOneMusicPlaysOnAndEachMenuStartReplacesIt) {
    Object* first = PlayButton::bgMusic.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->persistent());
    EXPECT_EQ(musicObjects(g), 1) << "the first start removes nothing";
    const std::uint64_t firstSerial = first->serial();
    LoadingScene::LoadScene(1);
    seconds(4);
    ASSERT_EQ(g.engine().activeSceneName(), "2.LevelSelectionScene");
    EXPECT_EQ(musicObjects(g), 1) << "the menu's music plays on in the next scene";
    LoadingScene::LoadScene(0);
    seconds(4);
    ASSERT_EQ(g.engine().activeSceneName(), "1.MainScene");
    EXPECT_EQ(musicObjects(g), 1);
    ASSERT_NE(PlayButton::bgMusic.get(), nullptr);
    EXPECT_NE(PlayButton::bgMusic->serial(), firstSerial) << "the new visit's music is kept";
}

TEST_F(Menu, ButtonsRollInTurningOppositeWaysAndStopTurningAfterThreeSeconds) {
    seconds(0.25);
    EXPECT_LT(obj("PlayBtn").rotation(), 0);
    EXPECT_GT(obj("RateBtn").rotation(), 0);
    seconds(1.3);
    struct Place {
        const char* button;
        Vec3 at;
    } places[] = {{"PlayBtn", {-0.3f, -1.95f, 0}}, {"RateBtn", {0.37f, -2.49f, 0}}};
    for (const Place& p : places) {
        EXPECT_NEAR(obj(p.button).position().x, p.at.x, 1e-4) << p.button;
        EXPECT_NEAR(obj(p.button).position().y, p.at.y, 1e-4) << p.button;
    }
    seconds(2);
    for (const Place& p : places) {
        EXPECT_NEAR(obj(p.button).rotation(), 0, 1e-3) << "three full turns, " << p.button;
        const float before = obj(p.button).rotation();
        seconds(0.5);
        EXPECT_EQ(obj(p.button).rotation(), before) << p.button;
    }
}

TEST_F(Menu, PlayAsksForTheSelectionOneSecondAfterEachPress) {
    seconds(1.6);
    tapObject(g, "PlayBtn");
    const double pressed = g.engine().time().unscaledTime();
    // A second press while the first waits: headless, the loading screen
    // swaps in a frame after it is asked for, so only a press that close
    // behind still gets its turn.
    g.frames(1);
    menu().PlayButtonClicked();
    seconds(1.1);
    auto loads = traceEvents(g.trace(), "load_scene");
    ASSERT_EQ(loads.size(), 2u) << "each press starts its own wait";
    for (const json& l : loads) EXPECT_EQ(l["number"], 1);
    EXPECT_NEAR(loads[0]["t"].get<double>() - pressed, 1.0, 0.05);
    seconds(3);
    EXPECT_EQ(g.engine().activeSceneName(), "2.LevelSelectionScene");
}

TEST_F(Menu, TheRateButtonOpensTheStorePageEvenWithNoAppId) {
    seconds(1.6);
    tapObject(g, "RateBtn");
    menu().rateUsLink.clear();
    menu().RateUsButtonClicked();
    auto urls = traceEvents(g.trace(), "open_url");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0]["url"], "market://details?id=com.frockshop.game");
    EXPECT_EQ(urls[1]["url"], "market://details?id=");
}

TEST_F(Menu, TheBackKeyOpensTheExitDialogOnlyWhileItIsHidden) {
    EXPECT_TRUE(ExitPopUp::exitboxcheck);
    EXPECT_FALSE(shown(g, "ExitPopBg"));
    EXPECT_FALSE(shown(g, "BlackTexture"));
    back();
    EXPECT_TRUE(shown(g, "ExitPopBg"));
    EXPECT_TRUE(shown(g, "BlackTexture"));
    EXPECT_FALSE(shown(g, "WebsiteBtn"));
    for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"}) EXPECT_FALSE(interactable(b)) << b;
    back(10);  // held on: nothing more
    EXPECT_EQ(countLog(g.trace(), "Exit Button Pressed"), 1);
    EXPECT_TRUE(shown(g, "ExitPopBg"));
}

TEST_F(Menu, NoClosesTheDialogAndLeavesEveryButtonUsableWhateverItWasBefore) {
    // Each case: what the buttons were before the dialog opened.
    for (bool wasInteractable : {true, false}) {
        for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"})
            obj(b).button->interactable = wasInteractable;
        obj("WebsiteBtn").setActive(wasInteractable);
        back();
        ASSERT_TRUE(shown(g, "ExitPopBg"));
        tapObject(g, "ExitNoBtn");
        EXPECT_FALSE(shown(g, "ExitPopBg"));
        EXPECT_FALSE(shown(g, "BlackTexture"));
        EXPECT_TRUE(shown(g, "WebsiteBtn"));
        for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"})
            EXPECT_TRUE(interactable(b)) << b << " was " << wasInteractable;
    }
    EXPECT_FALSE(g.engine().app().quitRequested());
}

TEST_F(Menu, YesQuitsTheGame) {
    back();
    tapObject(g, "ExitYesBtn");
    EXPECT_TRUE(g.engine().app().quitRequested());
}

TEST_F(Menu, WhileThePrivacyPageIsOpenTheBackKeyOnlyLogs) {
    seconds(1.6);
    tapObject(g, "PrivacyBtn");
    EXPECT_TRUE(shown(g, "PrivacyPage"));
    for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"}) EXPECT_FALSE(interactable(b)) << b;
    EXPECT_FALSE(ExitPopUp::exitboxcheck);
    back(3);
    EXPECT_EQ(countLog(g.trace(), "Exit Button Pressed"), 3) << "one line a frame";
    EXPECT_FALSE(shown(g, "ExitPopBg"));
    tapObject(g, "PrivacyCloseBtn");
    EXPECT_FALSE(shown(g, "PrivacyPage"));
    for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"}) EXPECT_TRUE(interactable(b)) << b;
    back();
    EXPECT_TRUE(shown(g, "ExitPopBg"));
}

TEST_F(Menu, TheSoundManagerKeepsItsLoopApartFromItsEffects) {
    SoundManager* sm = SoundManager::instance.get();
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(&sm->object(), &obj("SoundManager"));
    Audio& audio = g.engine().audio();
    Object& loop = obj("SoundLoop");
    sm->PlayLoop("music_shop");
    g.frames(2);
    EXPECT_TRUE(audio.isPlaying(loop));
    EXPECT_EQ(loop.sound->clip, "music_shop");
    sm->PlayEffect("click");
    sm->PlayEffect("pop");
    g.frames(2);
    EXPECT_TRUE(audio.isPlaying(loop)) << "effects play over the loop";
    sm->StopLoop();
    g.frames(1);
    EXPECT_FALSE(audio.isPlaying(loop));
    EXPECT_TRUE(loop.sound->clip.empty());
}

TEST_F(Menu, ButtonsPickTheSoundManagersClipsByNumberAndAnyOtherNumberIsSilent) {
    SoundManager* sm = SoundManager::instance.get();
    ASSERT_NE(sm, nullptr);
    struct Case {
        int index;
        bool plays;
    } cases[] = {{-1, false}, {0, true},  {3, true},    {4, true},
                 {5, true},   {6, false}, {1000, false}};
    Object& source = obj("SoundManager");
    for (const Case& c : cases) {
        g.engine().audio().stop(source);
        g.frames(1);
        sm->PlayEffectAt(c.index);
        EXPECT_EQ(g.engine().audio().isPlaying(source), c.plays) << c.index;
    }
}

}  // namespace
