// Our offline advertising network behind the service seam, and the one
// service object of a run.
#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "ads/AdsManager.h"
#include "platform/driver/Autoplay.h"
#include "platform/driver/Driver.h"
#include "platform/render/Renderer.h"
#include "platform/store/Store.h"

using namespace frock;
using nlohmann::json;

namespace {

// Drives the offline advert service on simulated frames and judges it by two views: the service's
// own state and the events written to the run's trace. The tests make their calls through the
// engine's service seam, then let frames pass, because starting up, loading and retrying take game
// time. After initialising, an interstitial and a banner are requested; closing a shown
// interstitial leads to the next request, and a failed load to a later retry. Later tests cover
// runs without a network or without a serving advert network, the service object that outlives
// scene changes, missing pictures, and the built-in player closing an advert.
class OfflineAds : public ::testing::Test {
  protected:
    // Must stay the first member: the two references below are initialised from it, in declaration
    // order. The second flag is whether the device is online.
    TestGame g{true, true};
    OfflineAdService& ads = installOfflineAds(g);
    AdService& game = g.engine().ads();  // the traced calls, as the game makes them

    // Counts 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame, so
    // 2.1 s gives 126 frames even if the product falls a hair short of 126.
    void seconds(double s) { g.frames(static_cast<int>(s * 60 + 0.5)); }
    std::vector<json> requests() { return traceEvents(g.trace(), "ad_request"); }
    // A finger press and release at a screen point, through the engine.
    void tapScreen(Vec2 p) {
        // Press and release get a frame each, so the engine handles them as two separate steps of
        // a tap.
        g.engine().input().push(Input::Kind::Press, p);
        g.frames(1);
        g.engine().input().push(Input::Kind::Release, p);
        g.frames(1);
    }
    // Asks the service for the place using the camera's current screen size, so taps follow the
    // button if its layout changes.
    Vec2 closeButton() {
        const Camera& c = g.engine().camera();
        return OfflineAdService::closeButtonCentre(c.screenWidth(), c.screenHeight());
    }
};

// Calls made before initialising are not kept for later: after it, the trace holds just the two
// requests the service makes by itself. Of the three initialise calls the first one counts, which
// is why the traced consent is false although the later two passed true.
TEST_F(OfflineAds, NothingExistsUntilInitialisedAndInitialisingHappensOncePerRun) {
    game.showBanner();
    game.showInterstitial();
    seconds(3);
    EXPECT_FALSE(ads.bannerLoaded());
    EXPECT_FALSE(ads.interstitialShowing());
    EXPECT_TRUE(requests().empty());

    game.initialise(false);
    g.frames(1);
    EXPECT_FALSE(ads.initialised()) << "initialising takes a moment, off the main thread";
    game.initialise(true);  // while starting
    seconds(2.1);
    ASSERT_TRUE(ads.initialised());
    game.initialise(true);  // after it completed
    seconds(3);
    EXPECT_EQ(traceEvents(g.trace(), "ad_initialising").size(), 1u);
    EXPECT_EQ(traceEvents(g.trace(), "ad_initialising")[0]["consent"], false);
    // The first interstitial, then the banner: one request each.
    auto r = requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["format"], "interstitial");
    EXPECT_EQ(r[1]["format"], "banner");
}

TEST_F(OfflineAds, EveryRequestCarriesGameAndAsksForGeneralAdsUnlessConsentSetIsOne) {
    struct Case {
        const char* what;
        std::optional<int> consentSet;
        bool npa;
    } cases[] = {{"never answered", std::nullopt, true},
                 {"declined", 0, true},
                 {"agreed", 1, false},
                 {"damaged value", 7, true}};
    for (const Case& c : cases) {
        TestGame t(true, true);
        installOfflineAds(t);
        // Tests whether the optional holds a value, not what the value is, so a declined 0 is
        // still stored and only the "never answered" case leaves the key unset.
        if (c.consentSet) t.engine().store().setInt("ConsentSet", *c.consentSet);
        // The argument is false in every case, the agreed one included, so the difference in the
        // requests can come only from the stored ConsentSet.
        t.engine().ads().initialise(false);
        t.frames(180);
        auto r = traceEvents(t.trace(), "ad_request");
        ASSERT_EQ(r.size(), 2u) << c.what;
        for (const json& q : r) {
            EXPECT_EQ(q["keywords"], json::array({"game"})) << c.what;
            if (c.npa)
                EXPECT_EQ(q["extras"], json({{"npa", "1"}})) << c.what;
            else
                EXPECT_EQ(q["extras"], json::object()) << c.what;
        }
    }
}

TEST_F(OfflineAds, TheRuleIsReadAtEachRequestNotAtInitialisation) {
    game.initialise(false);
    seconds(3);
    ASSERT_TRUE(ads.interstitialReady());
    // The first interstitial and the banner have been requested by now, without consent. Closing
    // the advert below brings a third request, the first one made after the answer changed, so
    // r[0] still carries npa and r[2] does not.
    g.engine().store().setInt("ConsentSet", 1);
    game.showInterstitial();
    tapScreen(closeButton());
    seconds(1);
    auto r = requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0]["extras"], json({{"npa", "1"}}));
    EXPECT_EQ(r[2]["format"], "interstitial");
    EXPECT_EQ(r[2]["extras"], json::object());
}

TEST_F(OfflineAds, TheBannerShowsOnceLoadedWhateverWasAskedBeforeAndThenFollowsTheGame) {
    game.initialise(false);
    game.hideBanner();  // no banner yet: nothing happens
    seconds(3);
    EXPECT_TRUE(ads.bannerVisible());
    game.hideBanner();
    EXPECT_FALSE(ads.bannerVisible());
    // A second hide in a row, undone by the single show after it: hiding sets a state and is not
    // counted.
    game.hideBanner();
    game.showBanner();
    EXPECT_TRUE(ads.bannerVisible());
    // It lies across the top edge at the full width of the view.
    EXPECT_FLOAT_EQ(OfflineAdService::bannerHeight(1200), 1200 * 0.75f / 9.6f);
}

// While an interstitial is up, the press and the release must both land on the close button to
// close it. The steps share one advert, so the closing step has to stay last.
TEST_F(OfflineAds, AShownInterstitialTakesTheFingerUntilItsCloseButtonIsPressed) {
    game.initialise(false);
    seconds(3);
    Input::Event press{Input::Kind::Press, {600, 400}};
    EXPECT_FALSE(ads.takePointer(press, 1200, 800))
        << "nothing on screen: the game keeps the finger";
    game.showInterstitial();
    ASSERT_TRUE(ads.interstitialShowing());
    game.showInterstitial();                                   // already showing: nothing more
    // The banner appeared by itself when it loaded, so one event is already there. A second show
    // call that was not ignored would make three.
    EXPECT_EQ(traceEvents(g.trace(), "ad_shown").size(), 2u);  // the banner's, then this one

    struct Step {
        Vec2 press, release;
        bool closes;
    } steps[] = {
        {{600, 400}, {600, 400}, false},       // the advert's middle
        {{600, 400}, closeButton(), false},    // slid onto the cross
        {closeButton(), {600, 400}, false},    // slid off it
        {closeButton(), closeButton(), true},  // a tap on the cross
    };
    for (const Step& s : steps) {
        g.engine().input().push(Input::Kind::Press, s.press);
        g.frames(1);
        g.engine().input().push(Input::Kind::Release, s.release);
        g.frames(1);
        EXPECT_EQ(ads.interstitialShowing(), !s.closes);
    }
    // The advert took these presses and releases, and the game's input must not be left believing
    // that a finger is still down.
    EXPECT_FALSE(g.engine().input().fingerDown());
    EXPECT_EQ(traceEvents(g.trace(), "ad_closed").size(), 1u);
}

// Four closes give five interstitial requests, the one from initialising and one after each close.
// With three units the fourth request wraps round to i0 and the fifth takes i1.
TEST_F(OfflineAds, EachClosedInterstitialIsFollowedByOneFromTheNextUnitRoundTheList) {
    // Set before initialising, since the first request already takes its unit from this list.
    ads.configure({"app", "b", {"i0", "i1", "i2"}});
    game.initialise(false);
    seconds(3);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ads.interstitialReady()) << i;
        game.showInterstitial();
        tapScreen(closeButton());
        // Time for the replacement to load; the next round asserts that it is ready.
        seconds(1);
    }
    std::vector<std::string> units;
    for (const json& r : requests())
        if (r["format"] == "interstitial") units.push_back(r["unit"]);
    EXPECT_EQ(units, (std::vector<std::string>{"i0", "i1", "i2", "i0", "i1"}));
}

TEST_F(OfflineAds, WithoutFillNothingShowsAndEachFailureMovesToTheNextUnitBackingOff) {
    TestGame t(true, true);
    // The second argument turns filling off, so each load fails although the device is online.
    OfflineAdService& dry = installOfflineAds(t, false);
    dry.configure({"app", "b", {"i0", "i1"}});
    t.engine().ads().initialise(false);
    // Twenty seconds of frames, enough for the four or more attempts asserted below in spite of
    // the growing waits.
    t.frames(20 * 60);
    t.engine().ads().showInterstitial();
    t.engine().ads().showBanner();
    EXPECT_FALSE(dry.interstitialShowing());
    EXPECT_FALSE(dry.bannerVisible());
    std::vector<double> at;
    std::vector<std::string> units;
    for (const json& r : traceEvents(t.trace(), "ad_request"))
        if (r["format"] == "interstitial") {
            at.push_back(r["t"].get<double>());
            units.push_back(r["unit"]);
        }
    ASSERT_GE(units.size(), 4u);
    EXPECT_EQ(units[0], "i0");
    EXPECT_EQ(units[1], "i1");
    EXPECT_EQ(units[2], "i0");
    // Each wait is longer than the one before, so a dry network is not hammered.
    for (std::size_t i = 2; i < at.size(); ++i) EXPECT_GT(at[i] - at[i - 1], at[i - 1] - at[i - 2]);
}

TEST(OfflineAdsWithoutNetwork, TheGamesCallsAreTracedButEveryLoadFailsAndNothingShows) {
    TestGame g(true, false);
    OfflineAdService& ads = installOfflineAds(g);  // a network that would fill every load
    AdService& game = g.engine().ads();
    game.initialise(false);
    g.seconds(6);
    game.showBanner();
    game.showInterstitial();
    EXPECT_EQ(adCalls(g.trace()),
              (std::vector<std::string>{"initialise", "show_banner", "show_interstitial"}));
    EXPECT_TRUE(ads.initialised()) << "the kit starts; only its loads need the network";
    EXPECT_FALSE(ads.bannerVisible());
    EXPECT_FALSE(ads.interstitialShowing());
    EXPECT_TRUE(traceEvents(g.trace(), "ad_loaded").empty());
    EXPECT_TRUE(traceEvents(g.trace(), "ad_shown").empty());
    const auto failed = traceEvents(g.trace(), "ad_failed");
    ASSERT_GE(failed.size(), 2u);
    for (const json& f : failed) EXPECT_EQ(f["reason"], "no network");
    // Nothing covers the game, so the finger stays the game's.
    Input::Event press{Input::Kind::Press, {1100, 700}};
    EXPECT_FALSE(ads.takePointer(press, 1200, 800));

    // The network is asked at each request: once it is back, the next
    // interstitial loads.
    g.engine().app().overrideNetwork(true);
    // Long enough for the retry already waiting out its back-off to come round and load.
    g.seconds(10);
    EXPECT_TRUE(ads.interstitialReady());
}

// A desktop's service: the device online and every load the house network
// would fill, yet no advertising network answers.
TEST(DesktopAds, TheGamesCallsAndRequestsGoOnButEveryLoadFailsAndNothingIsDrawn) {
    // The house case is the control: the same calls, drawing and queries must show an advert
    // there, or finding nothing in the other case would prove little.
    for (const bool house : {true, false}) {
        SCOPED_TRACE(house ? "house adverts" : "no advertising network");
        TestGame g(true, true);
        OfflineAdService& ads = installOfflineAds(g, true, house);
        AdService& game = g.engine().ads();
        game.initialise(false);
        g.seconds(60);
        game.showBanner();
        game.showInterstitial();
        EXPECT_EQ(adCalls(g.trace()),
                  (std::vector<std::string>{"initialise", "show_banner", "show_interstitial"}));
        EXPECT_TRUE(ads.initialised());
        const auto requests = traceEvents(g.trace(), "ad_request");
        ASSERT_GE(requests.size(), 2u);
        for (const json& r : requests) {
            EXPECT_EQ(r["keywords"], json::array({"game"}));
            EXPECT_EQ(r["extras"], json({{"npa", "1"}})) << "no answer yet: general adverts";
        }

        auto renderer = Renderer::createOffscreen(1200, 800);
        ASSERT_TRUE(renderer);
        renderer->recordDrawn(true);
        // The adverts are drawn through the callback, over the game's own picture. The world here
        // draws nothing itself, as the empty record in the other case shows, so whatever is
        // recorded comes from the advert.
        renderer->draw(g.world(), g.engine().camera(), g.engine().gui(),
                       [&](Renderer& r) { ads.draw(r, 1200, 800); });
        const Input::Event press{Input::Kind::Press,
                                 OfflineAdService::closeButtonCentre(1200, 800)};
        if (house) {
            // What the check below would see of a network that serves.
            EXPECT_TRUE(ads.interstitialShowing());
            EXPECT_FALSE(renderer->drawn().empty());
            continue;
        }
        EXPECT_TRUE(traceEvents(g.trace(), "ad_loaded").empty());
        EXPECT_TRUE(traceEvents(g.trace(), "ad_shown").empty());
        const auto failed = traceEvents(g.trace(), "ad_failed");
        // At most one load may still be unanswered when the time runs out, for example 9 requests
        // and 8 failures. The sizes are unsigned, so more failures than requests would wrap to a
        // huge number and fail as well.
        EXPECT_LE(requests.size() - failed.size(), 1u) << "every load answered but one on its way";
        for (const json& f : failed) EXPECT_EQ(f["reason"], "no advertising network");
        EXPECT_FALSE(ads.bannerVisible());
        EXPECT_FALSE(ads.interstitialShowing());
        EXPECT_TRUE(renderer->drawn().empty());
        EXPECT_FALSE(ads.takePointer(press, 1200, 800)) << "the finger stays the game's";
        EXPECT_FALSE(ads.takeBackKey());
    }
}

TEST_F(OfflineAds, AnEmptyUnitListKeepsTheOneItHad) {
    ads.configure({"app", "b", {}});
    EXPECT_EQ(ads.nextInterstitialUnit(), "house-interstitial");
}

// The first scene's AdsManager configures the service and survives each scene opened after it. A
// copy in a later scene must go without passing on its own units, whether they differ (Two) or are
// the same (One).
TEST(AdsManagerObject, TheFirstServiceObjectLivesOnAndLaterCopiesRemoveThemselves) {
    TestGame g(true);
    OfflineAdService& ads = installOfflineAds(g);
    const char* scene = R"({"objects":[
      {"name":"AdsManager","behaviours":[{"class":"AdsManager","fields":{
        "applicationId":"app-1","bannerUnitId":"banner-1","interstitialUnitIds":["a","b"]}}]}]})";
    g.writeScene("One", scene);
    g.writeScene("Two", R"({"objects":[
      {"name":"AdsManager","behaviours":[{"class":"AdsManager","fields":{
        "applicationId":"app-2","interstitialUnitIds":["z"]}}]}]})");
    g.open("One");
    Object* first = g.world().find("AdsManager");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ads.units().applicationId, "app-1");
    EXPECT_EQ(ads.units().interstitialUnits, (std::vector<std::string>{"a", "b"}));
    for (const char* next : {"Two", "One"}) {
        g.open(next);
        int copies = 0;
        // Counts over the whole world, since find returns a single object and would not reveal a
        // second copy.
        g.world().forEach([&](Object& o) { copies += o.name() == "AdsManager"; });
        EXPECT_EQ(copies, 1) << next;
        EXPECT_EQ(g.world().find("AdsManager"), first) << next;
        EXPECT_EQ(AdsManager::instance.get(), first->get<AdsManager>());
        EXPECT_EQ(ads.units().applicationId, "app-1") << "a copy changes nothing";
    }
}

}  // namespace

namespace {

TEST(OfflineAdPictures, AMissingHousePictureIsNamedInTheLogAndTheAdsStillRun) {
    TestGame g(true, true);
    auto service =
        std::make_unique<OfflineAdService>(g.engine().store(), g.engine().trace(), g.engine().app(),
                                           g.dir() / "no-art", OfflineAdService::Settings{});
    // Taken before the pointer is moved into the engine. The move hands over ownership but leaves
    // the object where it is, so the reference stays good while the engine keeps the service.
    OfflineAdService& ads = *service;
    g.engine().setAdService(std::move(service));
    int named = 0;
    // No frame has run yet, so the missing pictures must be logged while the service is built or
    // installed, not when an advert is first drawn.
    for (const json& l : traceEvents(g.trace(), "log")) {
        const std::string text = l["text"];
        for (const char* p : {"ad_banner", "ad_interstitial", "btn_close"})
            named += text.find(p) != std::string::npos;
    }
    EXPECT_EQ(named, 3);
    g.engine().ads().initialise(false);
    g.frames(200);
    g.engine().ads().showInterstitial();
    EXPECT_TRUE(ads.interstitialShowing());
    std::filesystem::create_directories(g.dir() / "shots");
    EXPECT_TRUE(g.engine().screenshot(g.dir() / "shots" / "plain.png")) << "drawn without pictures";
}

}  // namespace

namespace {

// The built-in player meets an interstitial that a loading screen left over
// the scene it opened, and closes it with the finger before playing.
TEST(BuiltInPlayer, ClosesAShownInterstitialBeforePlayingTheScene) {
    // Registers in an instance shared by the whole process, so the entry outlasts this test; the
    // scene name is one of its own. The plan only records the state, which makes that event the
    // mark of the scene being played.
    driver::Autoplay::instance().add("AdCovered", [](Random&, Engine&) {
        driver::Plan p;
        p.state();
        return p;
    });
    // The uncovered run checks the other side: with an advert loaded but not shown, the player
    // must close nothing and still play the scene.
    for (const bool covered : {true, false}) {
        TestGame g(true, true);
        OfflineAdService& ads = installOfflineAds(g);
        g.writeScene("AdCovered", R"({"objects":[]})");
        g.engine().ads().initialise(false);
        g.seconds(3);
        ASSERT_TRUE(ads.interstitialReady());
        if (covered) g.engine().ads().showInterstitial();
        driver::Driver d(g.engine(), {"AdCovered", nullptr});
        d.setAutoplay(1, 1);
        g.engine().openScene("AdCovered");
        for (int i = 0; i < 150; ++i) ASSERT_TRUE(d.step());
        EXPECT_FALSE(ads.interstitialShowing()) << covered;
        const auto closed = traceEvents(g.trace(), "ad_closed");
        ASSERT_EQ(closed.size(), covered ? 1u : 0u);
        const auto state = traceEvents(g.trace(), "state");
        ASSERT_EQ(state.size(), 1u) << "the scene's own player still plays";
        if (covered) {
            // The state may be recorded in the frame of the close or later, but not while the
            // advert still covers the scene.
            EXPECT_GE(state[0]["frame"], closed[0]["frame"]);
        }
        EXPECT_TRUE(traceEvents(g.trace(), "error").empty());
    }
}

}  // namespace
