// The back key (Escape) on every screen, as a child and a parent press it:
// it closes what lies on top, goes back from the selection, asks before an
// activity is left for the menu, and opens the exit dialog in the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AdTestSupport.h"
#include "GameBinary.h"
#include "core/LoadingScene.h"
#include "core/SceneTable.h"
#include "platform/store/Store.h"
#include "tools/RubberDrag.h"

using namespace frock;

namespace {

// Starts each test in the menu, 1.6 s after it opened and with consent already answered, and
// offers helpers to reach a scene and to read the dialog, the clock and the trace.
class BackKey : public ::testing::Test {
  protected:
    void SetUp() override {
        g.engine().store().setInt("Consent", 1);
        // Storing this key, even as 0, keeps the consent panel away; the consent test below leaves
        // it out and gets the panel.
        g.engine().store().setInt("ConsentSet", 0);
        g.open("1.MainScene");
        g.seconds(1.6);
    }
    // Through the loading screen, as the chain's next buttons go.
    void goTo(int number) {
        LoadingScene::LoadScene(number);
        // Stops at the frame in which the scene becomes active, and gives up after 600 frames so a
        // load that never ends fails the check below instead of hanging.
        for (int i = 0; i < 600 && g.engine().activeSceneName() != sceneForNumber(number); ++i)
            g.frames(1);
        // A failed ASSERT leaves only this helper; the calling test carries on in whatever scene
        // it is in.
        ASSERT_EQ(g.engine().activeSceneName(), sceneForNumber(number));
        g.seconds(0.5);
    }
    bool asking() { return shown(g, "BackDialog"); }
    float timeScale() { return g.engine().time().timeScale(); }
    // Counts loads since the game was opened, not since the last call, so a test that makes
    // several trips has to compare with an earlier count.
    int loads(int number) {
        int n = 0;
        for (const auto& l : traceEvents(g.trace(), "load_scene")) n += l["number"] == number;
        return n;
    }
    TestGame g;
};

// The activity scenes whose files are in the game so far.
std::vector<int> builtActivities() {
    std::vector<int> out;
    // A scene without a file is skipped, so the tests grow with the game; the first caller asks
    // for at least five, so its loop cannot pass by being empty.
    for (int n = 2; n <= 9; ++n)
        if (std::filesystem::exists(std::filesystem::path(FROCK_TEST_ASSETS) / "scenes" /
                                    (std::string(sceneForNumber(n)) + ".json")))
            out.push_back(n);
    return out;
}

TEST_F(BackKey, InEveryActivityItAsksWithTimeHeldAndNoOrASecondPressCarriesOn) {
    const std::vector<int> scenes = builtActivities();
    ASSERT_GE(scenes.size(), 5u);
    for (int n : scenes) {
        SCOPED_TRACE(sceneForNumber(n));
        goTo(n);
        EXPECT_FALSE(asking());
        g.backKey();
        ASSERT_TRUE(asking());
        EXPECT_EQ(timeScale(), 0) << "the scene stands still behind the dialog";
        // The dialog is closed in two ways, by the key and by its No button, and each must set the
        // clock running again.
        g.backKey();
        EXPECT_FALSE(asking()) << "a second press is the dialog's no";
        EXPECT_EQ(timeScale(), 1);
        g.backKey();
        ASSERT_TRUE(asking());
        g.tap("BackNoBtn");
        EXPECT_FALSE(asking());
        EXPECT_EQ(timeScale(), 1);
        EXPECT_EQ(g.engine().activeSceneName(), sceneForNumber(n)) << "no leaves the child here";
        EXPECT_EQ(loads(10), 0);
    }
}

TEST_F(BackKey, YesGoesThroughTheLoadingScreenToTheMenuFromEveryActivity) {
    for (int n : builtActivities()) {
        SCOPED_TRACE(sceneForNumber(n));
        // Every round adds a trip to the menu, so only the difference counts.
        const int before = loads(10);
        goTo(n);
        g.backKey();
        ASSERT_TRUE(asking());
        // Both touches land on Yes in the same moment; the second must not ask for another load.
        g.tapTogether({"BackYesBtn", "BackYesBtn"});  // two fingers at once
        EXPECT_FALSE(asking());
        EXPECT_EQ(timeScale(), 1) << "the loading bar fills on game time";
        EXPECT_EQ(loads(10), before + 1) << "one trip to the menu";
        g.frames(2);
        EXPECT_EQ(g.engine().activeSceneName(), "LoadingScene");
        g.seconds(2.5);
        ASSERT_EQ(g.engine().activeSceneName(), "1.MainScene");
        int dialogs = 0;
        // The dialog object lives on from scene to scene, and each return to the menu could add
        // another; a second one would answer the same key press.
        g.world().forEach([&](Object& o) { dialogs += o.name() == "BackToMenu"; });
        EXPECT_EQ(dialogs, 1) << "each menu start keeps one dialog, not one more";
        g.backKey();
        EXPECT_TRUE(shown(g, "ExitPopBg")) << "in the menu the key asks about leaving the game";
        EXPECT_FALSE(asking());
        // Closes the exit dialog, so the next round starts from a plain menu.
        g.tap("ExitNoBtn");
    }
}

TEST_F(BackKey, MashedInAnActivityEachPressTurnsTheDialogAndNothingElseHappens) {
    goTo(6);
    // Odd presses open the dialog and even ones close it, so the ninth leaves it open and the
    // clock at 0.
    for (int i = 1; i <= 9; ++i) {
        g.backKey();
        EXPECT_EQ(asking(), i % 2 == 1) << "press " << i;
    }
    EXPECT_EQ(timeScale(), 0);
    // Held down for a second: still one press.
    g.engine().input().setBackHeld(true);
    // The long hold is the tenth press and closes the dialog. If holding counted as repeated
    // presses, the dialog would flicker and could end up open.
    g.seconds(1);
    g.engine().input().setBackHeld(false);
    g.frames(1);
    EXPECT_FALSE(asking());
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(g.engine().activeSceneName(), "StitchingScene");
    EXPECT_TRUE(traceEvents(g.trace(), "load_scene").size() >= 1u);
    EXPECT_EQ(loads(10), 0);
}

TEST_F(BackKey, PressedMidDragTheToolIsLetGoAndGoesHomeOnceTheChildCarriesOn) {
    goTo(6);
    g.seconds(2.5);  // the how-to card has gone
    g.press("Needle");
    g.dragTo({-1, 0.5f, 0}, 8);
    g.backKey();
    ASSERT_TRUE(asking());
    Object* needle = g.find("Needle");
    ASSERT_NE(needle, nullptr);
    const Vec3 leftAt = needle->position();
    // Makes sure the needle is well away from home, so that its return further down is a real
    // move.
    EXPECT_GT(std::abs(leftAt.x - RubberDrag::home.x), 1);
    g.dragTo({-2, 1, 0}, 4);  // the finger, still down, slides on under the dialog
    EXPECT_NEAR(needle->position().x, leftAt.x, 1e-3f) << "let go: it stays behind the dialog";
    EXPECT_NEAR(needle->position().y, leftAt.y, 1e-3f);
    // The finger lifts while the dialog is still open; the drag must not come back to life when
    // the dialog closes.
    g.release();
    g.backKey();
    EXPECT_FALSE(asking());
    // The needle can only travel home now that the clock runs again.
    g.settle(1.5);
    EXPECT_NEAR(needle->position().x, RubberDrag::home.x, 1e-3f);
    EXPECT_NEAR(needle->position().y, RubberDrag::home.y, 1e-3f);
    // And the needle still works.
    g.press("Needle");
    // A fresh drag has to move it, which shows that the interrupted one left nothing holding the
    // needle.
    g.dragTo({0, 0, 0}, 6);
    EXPECT_GT(std::abs(needle->position().x - RubberDrag::home.x), 1);
    g.release();
}

TEST_F(BackKey, FromTheSelectionItGoesBackToTheMenuOnce) {
    goTo(1);
    g.backKey();
    // The extra presses come while the first one's load is under way and must not start further
    // loads.
    g.backKey();
    g.backKey();
    g.seconds(0.6);
    EXPECT_EQ(loads(0), 1);
    g.seconds(2.5);
    EXPECT_EQ(g.engine().activeSceneName(), "1.MainScene");
}

TEST_F(BackKey, OnTheLoadingScreenItDoesNothingAndTheSceneArrivesWithTimeRunning) {
    LoadingScene::LoadScene(4);
    // A few frames are enough to swap in the loading scene, but not to fill its bar, so the key
    // lands in the middle of loading.
    g.frames(3);
    ASSERT_EQ(g.engine().activeSceneName(), "LoadingScene");
    g.backKey();
    EXPECT_FALSE(asking());
    g.seconds(2.5);
    EXPECT_EQ(g.engine().activeSceneName(), "7.1MiniGame2");
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(BackKey, ADialogLeftOpenAsItsSceneIsReplacedGivesTimeBack) {
    goTo(3);
    LoadingScene::LoadScene(4);  // a load already under way when the key came
    g.backKey();
    // Either outcome is fine: the dialog may have opened just before the swap, or the loading
    // scene may already be there.
    EXPECT_TRUE(asking() || g.engine().activeSceneName() == "LoadingScene");
    g.seconds(0.2);
    EXPECT_FALSE(asking());
    // The loading bar runs on game time, so a clock left at 0 by the vanished dialog would keep
    // the next scene from ever arriving.
    EXPECT_EQ(timeScale(), 1);
    g.seconds(2.5);
    EXPECT_EQ(g.engine().activeSceneName(), "7.1MiniGame2");
}

TEST_F(BackKey, InTheMenuItClosesWhatIsOnTopFirstAndTheConsentPanelStays) {
    // For the exit dialog there is nothing to tap, since the back key itself opens it in a plain
    // menu.
    struct Case {
        const char* what;
        const char* open;  // tapped to open the page; null: none
        const char* page;
    } cases[] = {
        {"the privacy page", "PrivacyBtn", "PrivacyPage"},
        {"the gallery", "GalleryButton", "GalleryPage"},
        {"the exit dialog", nullptr, "ExitPopBg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.open)
            g.tap(c.open);
        else
            g.backKey();
        ASSERT_TRUE(shown(g, c.page));
        g.backKey();
        EXPECT_FALSE(shown(g, c.page));
        // The press that closes a page must be used up by it and not open the exit dialog as well.
        EXPECT_FALSE(shown(g, "ExitPopBg"));
        EXPECT_TRUE(g.usable("PlayBtn"));
    }
    EXPECT_FALSE(g.engine().app().quitRequested());
}

TEST(BackKeyConsent, ThePanelStaysUntilAnsweredAndItsPrivacyTextCloses) {
    // Builds its own game instead of using the fixture, which would have stored the answer
    // already.
    TestGame g;
    g.engine().store().setInt("Consent", 1);
    g.open("1.MainScene");
    g.seconds(1.6);
    ASSERT_TRUE(shown(g, "ConsentPanel"));
    g.tap("ConsentPrivacyBtn");
    ASSERT_TRUE(shown(g, "ConsentPrivacy"));
    g.backKey();
    EXPECT_FALSE(shown(g, "ConsentPrivacy"));
    EXPECT_TRUE(shown(g, "ConsentPanel"));
    for (int i = 0; i < 4; ++i) g.backKey();
    EXPECT_TRUE(shown(g, "ConsentPanel")) << "only a grown-up's answer closes it";
    // Closing the panel by key must not pass for an answer: with no key stored, the question is
    // still open.
    EXPECT_FALSE(g.engine().store().hasKey("ConsentSet"));
}

TEST(BackKeyAdvert, AShownInterstitialClosesAsWithItsCrossAndTheSceneKeepsThePress) {
    TestGame g(false, true);
    installOfflineAds(g);
    g.engine().store().setInt("Consent", 1);
    g.open("1.MainScene");
    g.seconds(3);  // the network starts and loads its first interstitial
    // Goes by way of the selection because that visit makes the interstitial due; it then shows on
    // the way into the shop.
    LoadingScene::LoadScene(1);
    g.seconds(6);
    ASSERT_EQ(g.engine().activeSceneName(), "2.LevelSelectionScene");
    LoadingScene::LoadScene(2);  // the selection made an interstitial due
    g.seconds(3);
    ASSERT_EQ(g.engine().activeSceneName(), "3.TailorShopScene");
    int interstitials = 0;
    for (const auto& a : traceEvents(g.trace(), "ad_shown"))
        interstitials += a["format"] == "interstitial";
    // The presses below mean something only if exactly one advert has been shown by now.
    ASSERT_EQ(interstitials, 1);
    g.backKey();
    EXPECT_EQ(traceEvents(g.trace(), "ad_closed").size(), 1u);
    EXPECT_FALSE(shown(g, "BackDialog")) << "the press closed the advert, and only that";
    // With the advert gone, the next press reaches the scene and opens its dialog.
    g.backKey();
    EXPECT_TRUE(shown(g, "BackDialog"));
}

}  // namespace

// Through the game binary and a script, from the title to an activity and
// back to the menu with the key alone.
TEST(BackKeyRun, AScriptGoesFromTheShopBackToTheMenuWithTheKey) {
    GameBinary game;
    // In the shop the first press opens the dialog, the second closes it, and the third opens it
    // again for the Yes tap. The last press, made in the menu, brings up the exit dialog.
    const GameRun r = game.run({"--network", "off"},
                               "wait 5\ntap PopUpAcceptBtn\nwait 2\n"
                               "press ConsentAcceptBtn\nwait 3.2\nrelease\nwait 1\n"
                               "tap PlayBtn\nwait 4\nkey back\nwait 4\n"  // the selection, back
                               "tap PlayBtn\nwait 4\ntap #SelectAnimal.AnimalSelect:1\nwait 4\n"
                               "key back\ninspect BackDialog\nkey back\ninspect BackDialog\n"
                               "key back\ntap BackYesBtn\nwait 4\nkey back\ninspect ExitPopBg\n"
                               "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // In order: Play leads to 1, the key goes back to 0, Play leads to 1 again, the chosen animal
    // to 2, and Yes to 10.
    EXPECT_EQ(r.sceneNumbers(), (std::vector<int>{1, 0, 1, 2, 10}));
    const auto inspects = r.events("inspect");
    // The results are read by position, so a step missing from the script has to stop the test
    // here.
    ASSERT_EQ(inspects.size(), 3u);
    EXPECT_EQ(inspects[0]["found"], true) << "the key asks in the shop";
    EXPECT_EQ(inspects[1]["found"], false) << "a second press closes the dialog";
    EXPECT_EQ(inspects[2]["found"], true) << "in the menu the key asks about leaving the game";
    EXPECT_EQ(r.sceneNames().back(), "1.MainScene");
}
