// The main menu: its buttons and music, the exit dialog on the back key, the
// privacy page and the sound manager, on the game's own menu scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "AdTestSupport.h"
#include "PackagingFiles.h"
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
    // Both settings go into the store before the scene is opened, so whatever the menu reads while
    // starting already finds them there.
    void SetUp() override {
        g.engine().store().setInt("Consent", 1);
        g.engine().store().setInt("ConsentSet", 0);
        g.open("1.MainScene");
    }
    // Rounds to the nearest whole frame at 60 a second: 1.6 becomes 96 frames and 0.25 becomes 15.
    // The added half keeps a product that falls just short of a whole number from losing a frame.
    void seconds(double s) { g.frames(static_cast<int>(s * 60 + 0.5)); }
    Object& obj(const char* name) {
        Object* o = g.world().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool interactable(const char* name) { return obj(name).button->interactable; }
    // The back key pressed and held for `frames` frames, then let go.
    void back(int frames = 1) {
        holdBack(true);
        g.frames(frames);
        // No frame runs after the release. A test that needs the game to notice the key is up must
        // run one itself.
        holdBack(false);
    }
    void holdBack(bool down) { g.engine().input().setBackHeld(down); }
    // Taps at each point (canvas units from the widget's centre) within one
    // frame, so every play tap gets its own request before the scene swaps.
    void tapAround(const char* name, const std::vector<Vec2>& offsets) {
        // No frame runs inside this loop, so the widget cannot move between points and the offsets
        // all refer to the same place.
        for (Vec2 d : offsets) {
            const Vec2 p = g.engine().screenPointOf(obj(name), d);
            g.engine().input().push(Input::Kind::Press, p);
            g.engine().input().push(Input::Kind::Release, p);
        }
        g.frames(1);
    }
    // A grown-up's press, held until the gate opens, then let go.
    void holdOpen(const char* name, Vec2 offset = {}) {
        // The screen point is worked out once, at the press. The button must therefore already
        // stand still, which is why callers first wait for the roll-in to end.
        g.pressAt(g.engine().screenPointOf(obj(name), offset));
        seconds(3.1);
        g.release();
    }
    PlayButton& menu() { return *obj("Menu").get<PlayButton>(); }
    TestGame g;
};

int musicObjects(TestGame& g) {
    int n = 0;
    // Counts by name over the whole world rather than through PlayButton::bgMusic, which can point
    // at one object only and would not show a second one left behind.
    g.world().forEach([&](Object& o) { n += o.name() == "BGMusic"; });
    return n;
}

TEST_F(Menu, ExactlyOneMusicPlaysOnAndEachMenuStartReplacesIt) {
    Object* first = PlayButton::bgMusic.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->persistent());
    EXPECT_EQ(musicObjects(g), 1) << "the first start removes nothing";
    // The number is copied while the first music still exists. Comparing addresses later would
    // prove little, as a new object may be given the old one's address.
    const std::uint64_t firstSerial = first->serial();
    seconds(1.6);
    g.tap("PlayBtn");
    // Covers the one second between the tap and the request for the next scene, with time left for
    // the swap and the new scene's start.
    seconds(4);
    ASSERT_EQ(g.engine().activeSceneName(), "2.LevelSelectionScene");
    EXPECT_EQ(musicObjects(g), 1) << "the menu's music plays on in the next scene";
    g.tap("BackBtn");
    seconds(4);
    ASSERT_EQ(g.engine().activeSceneName(), "1.MainScene");
    EXPECT_EQ(musicObjects(g), 1);
    ASSERT_NE(PlayButton::bgMusic.get(), nullptr);
    EXPECT_NE(PlayButton::bgMusic->serial(), firstSerial) << "the new visit's music is kept";
}

TEST_F(Menu, ButtonsRollInTurningOppositeWaysAndStopTurningAfterThreeSeconds) {
    // Early enough that both buttons are still turning, so the sign of each rotation shows its
    // direction.
    seconds(0.25);
    EXPECT_LT(obj("PlayBtn").rotation(), 0);
    EXPECT_GT(obj("RateBtn").rotation(), 0);
    // Now 1.55 seconds after the start: the buttons must have reached their places, though they
    // may still be turning there.
    seconds(1.3);
    struct Place {
        const char* button;
        Vec3 at;
    } places[] = {{"PlayBtn", {-0.3f, -1.95f, 0}}, {"RateBtn", {0.37f, -2.49f, 0}}};
    for (const Place& p : places) {
        EXPECT_NEAR(obj(p.button).position().x, p.at.x, 1e-4) << p.button;
        EXPECT_NEAR(obj(p.button).position().y, p.at.y, 1e-4) << p.button;
    }
    // Takes the clock to 3.55 seconds, past the three seconds of turning.
    seconds(2);
    for (const Place& p : places) {
        EXPECT_NEAR(obj(p.button).rotation(), 0, 1e-3) << "three full turns, " << p.button;
        // The exact comparison over the next 30 frames catches even a slow creep that the
        // tolerance above would let through.
        const float before = obj(p.button).rotation();
        seconds(0.5);
        EXPECT_EQ(obj(p.button).rotation(), before) << p.button;
    }
}

TEST(MenuPlay, EveryTapOnPlayAsksForTheSelectionOneSecondLater) {
    // Headless, the loading screen swaps in the frame after it is asked for
    // and ends the waits still running: only taps in the same frame as the
    // first each get their own request.
    struct Case {
        const char* what;
        double after;  // seconds from the start to the first tap
        int taps;
        int perFrame;
        std::size_t loads;
    } cases[] = {
        {"one tap once the buttons stand", 1.6, 1, 1, 1},
        {"a tap while the buttons roll in", 0.4, 1, 1, 1},
        {"mashing while they roll in", 0.4, 8, 1, 1},
        {"two fingers at once", 1.6, 1, 2, 2},
    };
    for (const Case& c : cases) {
        // Each case builds its own game, so requests and music from one case cannot be counted in
        // the next.
        TestGame g;
        g.engine().store().setInt("Consent", 1);
        g.engine().store().setInt("ConsentSet", 0);
        g.open("1.MainScene");
        g.seconds(c.after);
        // Read before the first tap, so the delay below is measured from the tap itself. The
        // tolerance of 0.05 seconds is three frames.
        const double tapped = g.engine().time().unscaledTime();
        for (int i = 0; i < c.taps; ++i) {
            // Repeats the same name once for each finger: with perFrame at 2 the list is PlayBtn,
            // PlayBtn, and both presses fall in one frame.
            g.tapTogether(
                std::vector<std::string>(static_cast<std::size_t>(c.perFrame), "PlayBtn"));
            // Puts later taps at least two frames behind the first. Their waits would end after
            // the first request has already swapped the scene, so eight mashed taps still give one
            // load.
            g.frames(2);
        }
        g.seconds(1.1);
        const auto loads = traceEvents(g.trace(), "load_scene");
        ASSERT_EQ(loads.size(), c.loads) << c.what;
        for (const json& l : loads) EXPECT_EQ(l["number"], 1) << c.what;
        EXPECT_NEAR(loads[0]["t"].get<double>() - tapped, 1.0, 0.05) << c.what;
        g.seconds(3);
        EXPECT_EQ(g.engine().activeSceneName(), "2.LevelSelectionScene") << c.what;
        EXPECT_EQ(musicObjects(g), 1) << c.what;
    }
}

// The desktop's software centre (GNOME Software, KDE Discover) opens the
// game's page by the id its metainfo gives it.
TEST_F(Menu, TheRateButtonOpensTheGamesPageInTheSoftwareCentre) {
    seconds(1.6);
    holdOpen("RateBtn");
    // Changed between the two presses in the same visit, so the link has to be read when the
    // button is pressed, not once at the start.
    menu().rateUsLink = "org.example.Sibling";
    holdOpen("RateBtn");
    auto urls = traceEvents(g.trace(), "open_url");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0]["url"], "appstream://" + metainfoId()) << "the scene names no other game";
    EXPECT_EQ(urls[1]["url"], "appstream://org.example.Sibling");
}

// Where the two round buttons stand once rolled in, and the drawn radius of
// each picture (its outline included).
constexpr Vec2 kPlayAt{-0.3f, -1.95f}, kRateAt{0.37f, -2.49f};
constexpr float kPlayRadius = 0.785f, kRateRadius = 0.44f;

// Walks a square grid in steps of 0.1 and keeps the offsets from the centre that lie in the circle
// and pass `keep`. A circle of radius 0.44 gives about 60 points, since its area is 0.61 and each
// point stands for 0.01.
std::vector<Vec2> gridInside(float radius, const std::function<bool(Vec2)>& keep) {
    std::vector<Vec2> out;
    for (float y = -radius; y <= radius; y += 0.1f)
        for (float x = -radius; x <= radius; x += 0.1f)
            if (x * x + y * y <= radius * radius && keep({x, y})) out.push_back({x, y});
    return out;
}

TEST_F(Menu, APressAnywhereOnThePlayButtonsVisiblePartPlays) {
    seconds(3.2);
    // The rate button is drawn whole in front of the play button's edge.
    const Vec2 playFromRate = kPlayAt - kRateAt;
    const std::vector<Vec2> points = gridInside(kPlayRadius, [&](Vec2 d) {
        // Turns an offset from the play button's centre into one from the rate button's centre.
        // The centres differ by (-0.67, 0.54), so the offset (0.5, -0.4) becomes (-0.17, 0.14),
        // 0.22 from the rate button, and is left out.
        const Vec2 p = playFromRate + d;
        // The extra 0.05 leaves out points on the seam, where rounding could give the press to
        // either button.
        return std::sqrt(p.x * p.x + p.y * p.y) >= kRateRadius + 0.05f;
    });
    // Guards the count below: with an empty list, zero loads would equal zero points and the test
    // would pass without pressing anything.
    ASSERT_GT(points.size(), 150u);
    tapAround("PlayBtn", points);
    seconds(1.1);
    EXPECT_EQ(traceEvents(g.trace(), "load_scene").size(), points.size())
        << "every press on the play button's picture plays";
    EXPECT_TRUE(traceEvents(g.trace(), "open_url").empty());
}

TEST_F(Menu, ThePressesAnywhereOnTheRateButtonOpenTheStorePage) {
    seconds(3.2);
    const std::vector<Vec2> points = gridInside(kRateRadius, [](Vec2) { return true; });
    ASSERT_GT(points.size(), 50u);
    // One point at a time, as each needs its own full hold. With more than 50 points this runs
    // over 155 seconds of game time.
    for (Vec2 d : points) holdOpen("RateBtn", d);
    // Longer than the play button's one second delay, so a press that had fallen through to it
    // would have its load in the trace by now.
    seconds(1.1);
    EXPECT_EQ(traceEvents(g.trace(), "open_url").size(), points.size());
    EXPECT_TRUE(traceEvents(g.trace(), "load_scene").empty());
}

TEST_F(Menu, BackDuringTheRollInHoldsTheButtonsUntilNoAndTheyStillArrive) {
    seconds(0.5);
    back();
    ASSERT_TRUE(shown(g, "ExitPopBg"));
    g.tap("PlayBtn");  // under the dialog's backdrop
    // Had the tap reached the play button, its request would have come within this time.
    seconds(1.2);
    EXPECT_TRUE(traceEvents(g.trace(), "load_scene").empty());
    g.tap("ExitNoBtn");
    // With the half second before the dialog this makes two seconds of roll-in, enough to arrive
    // even if the buttons stood still while the dialog was up.
    seconds(1.5);
    EXPECT_NEAR(obj("PlayBtn").position().x, -0.3f, 1e-4);
    EXPECT_NEAR(obj("PlayBtn").position().y, -1.95f, 1e-4);
    for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"}) EXPECT_TRUE(interactable(b)) << b;
    g.tap("PlayBtn");
    seconds(1.1);
    // Exactly one also shows that the earlier tap under the backdrop was dropped, not kept for
    // later.
    EXPECT_EQ(traceEvents(g.trace(), "load_scene").size(), 1u);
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
    holdBack(true);  // pressed again and held on: the dialog's no, once
    g.frames(10);
    holdBack(false);
    // The press that opens the dialog writes this line and the one that answers no does not, so
    // two presses leave a count of 1.
    EXPECT_EQ(countLog(g.trace(), "Exit Button Pressed"), 1);
    EXPECT_FALSE(shown(g, "ExitPopBg"));
    EXPECT_TRUE(shown(g, "WebsiteBtn"));
    for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"}) EXPECT_TRUE(interactable(b)) << b;
}

TEST_F(Menu, TheBackKeyActsOnItsPressNotWhileItIsHeld) {
    seconds(1.6);
    holdBack(true);
    g.frames(1);
    ASSERT_TRUE(shown(g, "ExitPopBg"));
    g.frames(20);
    g.tap("ExitNoBtn");  // the key still down
    g.frames(20);
    EXPECT_FALSE(shown(g, "ExitPopBg")) << "no closes it while the key is held";
    holdBack(false);
    // The game needs a frame with the key up before the check can show that a release does
    // nothing.
    g.frames(1);
    EXPECT_FALSE(shown(g, "ExitPopBg")) << "letting go is no press";
    EXPECT_EQ(countLog(g.trace(), "Exit Button Pressed"), 1);
    back();
    EXPECT_TRUE(shown(g, "ExitPopBg")) << "a fresh press opens it again";
    g.tap("ExitNoBtn");
    // Mashed: down and up every other frame, the dialog closed by each no.
    for (int i = 0; i < 3; ++i) {
        back();
        g.frames(1);
        EXPECT_TRUE(shown(g, "ExitPopBg")) << "press " << i;
        g.tap("ExitNoBtn");
    }
    // Five openings: the held press, the fresh one and the three mashed ones.
    EXPECT_EQ(countLog(g.trace(), "Exit Button Pressed"), 5);
    EXPECT_FALSE(g.engine().app().quitRequested());
}

TEST_F(Menu, NoClosesTheDialogAndLeavesEveryButtonUsableWhateverItWasBefore) {
    // Each case: what the buttons were before the dialog opened.
    for (bool wasInteractable : {true, false}) {
        for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"})
            obj(b).button->interactable = wasInteractable;
        // The second round starts from buttons that are unusable and hidden. No must therefore
        // switch them on outright, not put back what it found.
        obj("WebsiteBtn").setActive(wasInteractable);
        back();
        ASSERT_TRUE(shown(g, "ExitPopBg"));
        g.tap("ExitNoBtn");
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
    g.tap("ExitYesBtn");
    EXPECT_TRUE(g.engine().app().quitRequested());
}

TEST_F(Menu, TheBackKeyClosesThePrivacyPageAndOnlyThenOpensTheExitDialog) {
    seconds(1.6);
    g.tap("PrivacyBtn");
    EXPECT_TRUE(shown(g, "PrivacyPage"));
    for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"}) EXPECT_FALSE(interactable(b)) << b;
    EXPECT_FALSE(ExitPopUp::exitboxcheck);
    // If holding counted as pressing, the first frame would close the page and a later one would
    // open the exit dialog.
    back(3);  // held three frames: one press
    EXPECT_FALSE(shown(g, "PrivacyPage"));
    EXPECT_FALSE(shown(g, "ExitPopBg")) << "the page's press is spent on the page";
    EXPECT_TRUE(ExitPopUp::exitboxcheck);
    for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"}) EXPECT_TRUE(interactable(b)) << b;
    back();
    EXPECT_TRUE(shown(g, "ExitPopBg"));
    EXPECT_EQ(countLog(g.trace(), "Exit Button Pressed"), 2) << "one line a press";
}

// A sound manager and the buttons a scene wires to it: "Loop" plays clip 2
// on the loop, "Stop" stops it, "Fx<n>" plays clip n as an effect.
class SoundButtons : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::filesystem::path sounds = std::filesystem::path(FROCK_TEST_ASSETS) / "sounds";
        // The clips must be in the game's own folder before the scene opens. copy_file throws if a
        // source is missing or the target exists, so a bad setup fails here and not as a silent
        // button.
        for (const char* clip : {"click", "pop", "whoosh", "sparkle", "cheer", "fanfare"})
            std::filesystem::copy_file(
                sounds / (std::string(clip) + ".ogg"),
                g.dir() / "assets" / "sounds" / (std::string(clip) + ".ogg"));
        json objects = json::array();
        // This object is its own effect source, while the loop gets a separate one, so starting an
        // effect does not take the loop's place.
        objects.push_back({{"name", "SoundManager"},
                           {"sound", {{"clip", "click"}}},
                           {"behaviours",
                            {{{"class", "SoundManager"},
                              {"fields",
                               {{"effectSource", "SoundManager"},
                                {"loopSource", "SoundLoop"},
                                {"buttonClick", "click"},
                                {"hitPSEffect", "pop"},
                                {"LetsPlay", "whoosh"},
                                {"LetsGetCreative", "sparkle"},
                                {"arrayOfCheerUps", {"cheer", "fanfare"}}}}}}}});
        // Starts without a clip; PlayLoop has to supply one.
        objects.push_back({{"name", "SoundLoop"}, {"sound", {{"loop", true}}}});
        objects.push_back({{"name", "Canvas"}, {"canvas", {{"scale", 1}}}});
        float x = -4;
        auto button = [&](const std::string& name, const std::string& call,
                          std::optional<int> arg) {
            json click = {{"object", "SoundManager"}, {"call", "SoundManager." + call}};
            // StopLoop takes no number, so its click carries no "arg" entry at all.
            if (arg) click["arg"] = *arg;
            objects.push_back({{"name", name},
                               {"parent", "Canvas"},
                               {"position", {x, 0}},
                               {"button", {{"size", {0.8, 0.8}}, {"onClick", {click}}}}});
            // The buttons are 0.8 wide and 0.9 apart, which leaves a gap of 0.1, so a tap in the
            // middle of one cannot land on its neighbour.
            x += 0.9f;
        };
        button("Loop", "PlayLoop", 2);
        button("Stop", "StopLoop", std::nullopt);
        for (int n : {-1, 0, 1, 3, 4, 5, 6, 1000})
            button("Fx" + std::to_string(n), "PlayEffect", n);
        g.writeScene("Sounds", json{{"objects", objects}}.dump());
        g.open("Sounds");
        ASSERT_TRUE(SoundManager::instance);
        // The instance is static and shared between tests, so this makes sure it belongs to the
        // scene just opened.
        ASSERT_EQ(&SoundManager::instance->object(), g.find("SoundManager"));
    }
    bool playing(const char* name) { return g.engine().audio().isPlaying(*g.find(name)); }
    TestGame g{true};
};

TEST_F(SoundButtons, TheLoopPlaysOnUnderEffectsUntilStoppedAndThenHasNoClip) {
    g.tap("Loop");
    EXPECT_TRUE(playing("SoundLoop"));
    // Clip 2 is the third named one, LetsPlay, which the scene sets to whoosh.
    EXPECT_EQ(g.find("SoundLoop")->sound->clip, "whoosh");
    g.tap("Fx0");
    g.tap("Fx1");
    EXPECT_TRUE(playing("SoundManager"));
    EXPECT_TRUE(playing("SoundLoop")) << "effects play over the loop";
    g.tap("Stop");
    EXPECT_FALSE(playing("SoundLoop"));
    EXPECT_TRUE(g.find("SoundLoop")->sound->clip.empty());
}

TEST_F(SoundButtons, EachNumberPlaysItsHeldClipAndAnyOtherNumberIsSilent) {
    // 0 to 3 the named clips, then the cheers; the cheers hold two.
    struct Case {
        int index;
        bool plays;
    } cases[] = {{-1, false}, {0, true}, {1, true},  {3, true},
                 {4, true},   {5, true}, {6, false}, {1000, false}};
    for (const Case& c : cases) {
        // An effect from the case before may still be sounding, and would make a silent number
        // such as 6 look as if it played.
        g.engine().audio().stop(*g.find("SoundManager"));
        g.frames(1);
        g.tap("Fx" + std::to_string(c.index));
        // Four named clips and two cheers take the numbers 0 to 5: 4 is cheer, 5 is fanfare, and 6
        // is the first past the end.
        EXPECT_EQ(playing("SoundManager"), c.plays) << c.index;
    }
}

}  // namespace
