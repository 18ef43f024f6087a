// The grown-ups' gate on the menu's links and on the advertising answer: only
// a press held about three seconds gets through, whatever else a child does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AdTestSupport.h"
#include "GameBinary.h"
#include "PackagingFiles.h"
#include "platform/store/Store.h"

using namespace frock;

namespace {

// What each gated button leads to, and how to see that it got there.
struct Gated {
    const char* button;
    const char* ring;
    // True has openMenu write ConsentSet beforehand. The two consent rows keep it false, since
    // their check looks for that very key and would otherwise pass before a press.
    bool answeredBefore;  // the advertising question, whose panel lies over the menu
    std::function<void(TestGame&)> reach;  // brings the button on screen
    std::function<bool(TestGame&)> opened;
};

// The match is on the whole address, and the trace keeps earlier openings, so one opening answers
// true for the rest of that game.
bool urlOpened(TestGame& g, const std::string& url) {
    for (const auto& u : traceEvents(g.trace(), "open_url"))
        if (u["url"] == url) return true;
    return false;
}

const std::string kStore = "appstream://" + metainfoId();
const std::string kWebsite = "https://frockshop.github.io/privacy";

std::vector<Gated> gatedButtons() {
    auto none = [](TestGame&) {};
    // Either answer writes the key, so its presence is enough here and the accept and decline rows
    // can share the check.
    auto answered = [](TestGame& g) { return g.engine().store().hasKey("ConsentSet"); };
    return {
        {"RateBtn", "RateRing", true, none, [](TestGame& g) { return urlOpened(g, kStore); }},
        {"WebsiteBtn", "WebsiteRing", true, none,
         [](TestGame& g) { return urlOpened(g, kWebsite); }},
        {"PrivacyWebBtn", "PrivacyWebRing", true, [](TestGame& g) { g.tap("PrivacyBtn"); },
         [](TestGame& g) { return urlOpened(g, kWebsite); }},
        {"GrownUpsBtn", "GrownUpsRing", true, none,
         [](TestGame& g) { return shown(g, "GrownUpsClose"); }},
        {"ConsentAcceptBtn", "ConsentAcceptRing", false, none, answered},
        {"ConsentDeclineBtn", "ConsentDeclineRing", false, none, answered},
    };
}

// The menu of a returning player, offline so that the menu leaves the
// advertising answer as it was, with the buttons rolled in and standing still.
void openMenu(TestGame& g, bool answered = false) {
    g.engine().store().setInt("Consent", 1);
    // Any value marks the question as answered for the hasKey check, so 0 does. Both keys go in
    // before the scene opens, for the menu to find them there.
    if (answered) g.engine().store().setInt("ConsentSet", 0);
    g.open("1.MainScene");
    g.seconds(3.2);
}

// Plays each finger on each gated button, six by six, in a new game every time, because the checks
// read a trace and a store that would still hold an earlier row's opening.
TEST(GrownUpsGate, OnlyACompletedHoldGetsThrough) {
    struct Finger {
        const char* what;
        std::function<void(TestGame&, const char* button)> play;
        bool opens;
    } fingers[] = {
        {"a tap", [](TestGame& g, const char* b) { g.tap(b); }, false},
        {"taps mashed for five seconds",
         [](TestGame& g, const char* b) {
             // The waits alone come to 30 x 0.15 = 4.5 seconds, more than a full hold, so a gate
             // that kept counting between taps would open here.
             for (int i = 0; i < 30; ++i) {
                 g.tap(b);
                 g.seconds(0.15);
             }
         },
         false},
        {"let go after two and a half seconds",
         [](TestGame& g, const char* b) {
             g.press(b);
             g.seconds(2.5);
             g.release();
         },
         false},
        {"slid off after two seconds and held on beside it",
         [](TestGame& g, const char* b) {
             g.press(b);
             g.seconds(2);
             // The finger moves 1.6 units up without lifting. It is down for 2 + 2 = 4 seconds in
             // all, but only the first two are on the button.
             g.moveTo(g.find(b)->position() + Vec3{0, 1.6f, 0});
             g.seconds(2);
             g.release();
         },
         false},
        {"two short holds that add up to more than three seconds",
         [](TestGame& g, const char* b) {
             // No wait lies between the two presses, so the 2 + 2 seconds would pass three if a
             // release did not put the count back to zero.
             for (int i = 0; i < 2; ++i) {
                 g.press(b);
                 g.seconds(2);
                 g.release();
             }
         },
         false},
        {"held three seconds, then let go",
         [](TestGame& g, const char* b) {
             g.press(b);
             g.seconds(3.1);
             g.release();
         },
         true},
    };
    for (const Gated& gated : gatedButtons()) {
        for (const Finger& f : fingers) {
            SCOPED_TRACE(std::string(gated.button) + ", " + f.what);
            TestGame g;
            openMenu(g, gated.answeredBefore);
            gated.reach(g);
            // Without this a button that never appeared would pass the five rows that expect
            // nothing to open.
            ASSERT_TRUE(shown(g, gated.button));
            f.play(g, gated.button);
            // Gives a late opening time to show itself, which matters most in the rows that expect
            // none.
            g.seconds(0.5);
            EXPECT_EQ(gated.opened(g), f.opens);
            EXPECT_FALSE(shown(g, gated.ring)) << "no ring is left once the finger is off";
        }
    }
}

TEST(GrownUpsGate, AHoldOpensOnceWhenTheRingIsFullAndTheFingerMustLiftForAnother) {
    TestGame g;
    openMenu(g, true);
    EXPECT_FALSE(shown(g, "RateRing"));
    EXPECT_FALSE(shown(g, "RateHint"));
    g.press("RateBtn");
    g.seconds(1.5);
    ASSERT_TRUE(shown(g, "RateRing")) << "the ring fills while the finger stays";
    // 1.5 of 3 seconds is half a ring; the tolerance of 0.03 allows about 0.09 seconds either way.
    EXPECT_NEAR(g.find("RateRing")->image->fill(), 0.5f, 0.03f);
    EXPECT_TRUE(shown(g, "RateHint")) << "the line for grown-ups shows during the hold";
    EXPECT_TRUE(traceEvents(g.trace(), "open_url").empty());
    // Now 1.5 + 1.6 = 3.1 seconds into the same press. The finger is still down, so the opening
    // cannot have waited for the release.
    g.seconds(1.6);
    EXPECT_EQ(traceEvents(g.trace(), "open_url").size(), 1u) << "open as the ring fills";
    EXPECT_FALSE(shown(g, "RateRing"));
    // Long enough for another whole hold, were the count to start again under the same finger.
    g.seconds(5);  // held on
    g.release();
    EXPECT_EQ(traceEvents(g.trace(), "open_url").size(), 1u) << "one hold, one opening";
    g.press("RateBtn");
    g.seconds(3.1);
    g.release();
    EXPECT_EQ(traceEvents(g.trace(), "open_url").size(), 2u);
}

TEST(GrownUpsGate, AShortPressLeavesTheLineForAGrownUpToReadThenItGoes) {
    TestGame g;
    openMenu(g, true);
    g.tap("WebsiteBtn");
    EXPECT_TRUE(shown(g, "WebsiteHint"));
    EXPECT_FALSE(shown(g, "WebsiteRing")) << "no ring once the finger is off";
    g.seconds(2.5);
    EXPECT_TRUE(shown(g, "WebsiteHint"));
    // 2.5 + 1 = 3.5 seconds after the tap, so the line goes somewhere between 2.5 and 3.5.
    g.seconds(1);
    EXPECT_FALSE(shown(g, "WebsiteHint"));
    // A lingering line gives way to the line of a button held now, which
    // running out does not take away.
    g.tap("WebsiteBtn");
    g.seconds(1);
    g.press("RateBtn");
    EXPECT_FALSE(shown(g, "WebsiteHint")) << "one line at a time";
    // 1 + 2.5 = 3.5 seconds after the tap, the first line's time is up, while the new press is at
    // 2.5 and has not yet opened anything.
    g.seconds(2.5);
    EXPECT_TRUE(shown(g, "RateHint"));
    EXPECT_GT(g.find("RateHint")->position().x, g.find("RateBtn")->position().x)
        << "beside the button being held";
}

TEST(GrownUpsGate, TheHoldCountsOnTheClockWhileGameTimeIsHeld) {
    TestGame g;
    openMenu(g);
    // Stopped only once openMenu has rolled the buttons in. From here the hold has nothing but
    // real time to count.
    g.engine().time().setTimeScale(0);
    g.press("ConsentAcceptBtn");
    g.seconds(3.1);
    g.release();
    EXPECT_EQ(g.engine().store().getInt("ConsentSet"), 1);
    EXPECT_FALSE(shown(g, "ConsentPanel"));
}

}  // namespace

// The same through the game binary and a script, as a grown-up at the
// keyboard would check it: a tap on each link opens nothing, a hold opens it.
TEST(GrownUpsGateRun, AScriptReachesEachLinkOnlyThroughACompletedHold) {
    GameBinary game;
    // The state command splits the script: the taps and the one-second hold come before it, the
    // full holds on the links after it. Its event in the trace then tells which kind of press an
    // opening came from.
    const GameRun r = game.run({"--network", "off"},
                               "wait 5\ntap PopUpAcceptBtn\nwait 2\n"
                               "press ConsentDeclineBtn\nwait 3.2\nrelease\nwait 1\n"
                               "tap RateBtn\ntap WebsiteBtn\npress RateBtn\nwait 1\nrelease\n"
                               "wait 3\nstate\n"
                               "press RateBtn\nwait 3.2\nrelease\nwait 0.5\n"
                               "press WebsiteBtn\nwait 3.2\nrelease\nwait 0.5\n"
                               "tap PrivacyBtn\nwait 0.5\npress PrivacyWebBtn\nwait 3.2\nrelease\n"
                               "wait 0.5\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> urls;
    bool markSeen = false;
    for (const auto& j : r.trace) {
        // Looking up a key by value() needs an object, so other entries are passed over.
        if (!j.is_object()) continue;
        if (j.value("ev", "") == "state") markSeen = true;
        if (j.value("ev", "") == "open_url") {
            EXPECT_TRUE(markSeen) << "opened by a tap or a short hold: " << j.dump();
            urls.push_back(j["url"]);
        }
    }
    // The order follows the script: store, website, then the privacy page's button, which leads to
    // the same address as the website's. Comparing the whole list also catches an extra opening.
    EXPECT_EQ(urls, (std::vector<std::string>{kStore, kWebsite, kWebsite}));
    int answers = 0;
    // Each comparison adds 0 or 1, so this counts the writes of ConsentSet.
    for (const auto& p : r.events("pref")) answers += p["key"] == "ConsentSet";
    EXPECT_EQ(answers, 1) << "the panel answered once, by the hold";
}
