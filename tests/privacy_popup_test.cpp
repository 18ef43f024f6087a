// The menu's start-up of advertising, its privacy popup and the consent panel.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <sstream>

#include "AdTestSupport.h"
#include "ads/UIEffectAndAdsScript.h"
#include "core/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/store/Store.h"

using namespace frock;
using nlohmann::json;

namespace {

// Runs the game at 60 frames to the second. The added 0.5 makes the cast round to the nearest
// frame, so a product that lands just under a whole number does not lose one: 0.9 gives 54 frames,
// 1.1 gives 66.
void seconds(TestGame& g, double s) {
    g.frames(static_cast<int>(s * 60 + 0.5));
}

TEST(PrivacyPopUp, FirstStartOnlineWaitsASecondThenHoldsTheMenuUntilAccepted) {
    TestGame g(false, true);
    installOfflineAds(g);
    g.open("1.MainScene");
    Store& store = g.engine().store();
    // The online start has already written a 0 here before anybody answered, which is why the key
    // is checked for presence as well as for its value.
    EXPECT_TRUE(store.hasKey("ConsentSet"));
    EXPECT_EQ(store.getInt("ConsentSet"), 0);
    EXPECT_TRUE(GameManager::mobAdsInitialized);
    const auto calls = adCalls(g.trace());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "initialise");
    for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"}) EXPECT_FALSE(shown(g, b)) << b;

    // 54 frames are still inside the one-second wait; the 12 that follow make 66 and pass it, so
    // the two steps bracket the moment the popup opens.
    seconds(g, 0.9);
    EXPECT_FALSE(shown(g, "PrivacyPopUp"));
    EXPECT_EQ(g.engine().time().timeScale(), 1);
    seconds(g, 0.2);
    ASSERT_TRUE(shown(g, "PrivacyPopUp"));
    EXPECT_FALSE(shown(g, "WebsiteBtn"));
    EXPECT_FALSE(shown(g, "ExitPopUp")) << "the back key is silent while the popup decides";
    EXPECT_EQ(g.engine().time().timeScale(), 0);

    // Game time stands still: the buttons' roll-in does not move on.
    Object* play = nullptr;
    // Keeps the button's pointer for the whole test, so its pose can be compared before, during
    // and after the pause without looking it up again.
    g.world().forEach([&](Object& o) {
        if (o.name() == "PlayBtn") play = &o;
    });
    ASSERT_NE(play, nullptr);
    const Vec3 held = play->position();
    const float turned = play->rotation();
    seconds(g, 1);
    // Compared without a tolerance: with the time scale at 0 even the smallest step of the roll-in
    // would be a failure.
    EXPECT_EQ(play->position(), held);
    EXPECT_EQ(play->rotation(), turned);
    // The back key is held across two frames and let go again; the missing log line shows that the
    // press did not reach the exit button's handler while the popup was open.
    g.engine().input().setBackHeld(true);
    g.frames(2);
    g.engine().input().setBackHeld(false);
    EXPECT_EQ(countLog(g.trace(), "Exit Button Pressed"), 0);

    // One tap has to do four things together: close the popup, store the consent, start game time
    // again and bring back the buttons, the exit popup's object among them.
    tapObject(g, "PopUpAcceptBtn");
    EXPECT_FALSE(shown(g, "PrivacyPopUp"));
    EXPECT_EQ(store.getInt("Consent"), 1);
    EXPECT_EQ(g.engine().time().timeScale(), 1);
    for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn", "WebsiteBtn", "ExitPopUp"})
        EXPECT_TRUE(shown(g, b)) << b;
    seconds(g, 0.5);
    EXPECT_NE(play->position(), held) << "the roll-in goes on";
}

TEST(PrivacyPopUp, OnceAcceptedLaterStartsShowTheButtonsAtOnceAndNoPopUp) {
    TestGame g(false, true);
    // Stored before the scene opens, because the menu decides at its start whether to show the
    // buttons. The two seconds run below go well past the wait after which the popup would have
    // opened.
    g.engine().store().setInt("Consent", 1);
    g.open("1.MainScene");
    for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"}) EXPECT_TRUE(shown(g, b)) << b;
    seconds(g, 2);
    EXPECT_FALSE(shown(g, "PrivacyPopUp"));
    EXPECT_EQ(g.engine().time().timeScale(), 1);
}

// Whatever "Consent" holds, the menu can be used: only a missing value or 0
// asks for the popup, anything else counts as accepted.
TEST(PrivacyPopUp, AStoredConsentOtherThanZeroNeverLocksTheMenuAway) {
    struct Case {
        const char* what;
        // An empty optional leaves the key unwritten, which is a different start from a stored 0
        // even though both ask for the popup.
        std::optional<int> stored;
        bool popup;
    } cases[] = {{"missing", std::nullopt, true},
                 {"0", 0, true},
                 {"1", 1, false},
                 {"2", 2, false},
                 {"-1", -1, false},
                 {"large", std::numeric_limits<int>::max(), false},
                 {"most negative", std::numeric_limits<int>::min(), false}};
    for (const Case& c : cases) {
        TestGame g;
        if (c.stored) g.engine().store().setInt("Consent", *c.stored);
        g.open("1.MainScene");
        for (const char* b : {"PlayBtn", "RateBtn", "PrivacyBtn"})
            EXPECT_EQ(shown(g, b), !c.popup) << c.what << ": " << b;
        seconds(g, 1.1);
        // Fatal on purpose: the steps below take a different path depending on whether the popup
        // is open, so after a mismatch their results would say nothing.
        ASSERT_EQ(shown(g, "PrivacyPopUp"), c.popup) << c.what;
        EXPECT_EQ(g.engine().time().timeScale(), c.popup ? 0 : 1) << c.what;
        if (c.popup) g.tap("PopUpAcceptBtn");
        // The grown-ups' panel lies over the play button; its answer is a hold.
        g.press("ConsentDeclineBtn");
        // Holds the decline button for 186 frames before letting go; the play button underneath
        // can take its tap once the panel is out of the way.
        seconds(g, 3.1);
        g.release();
        seconds(g, 1.5);  // the buttons roll in
        g.tap("PlayBtn");
        seconds(g, 1.2);
        // Exactly one scene load, numbered 1, proves the tap on play got through, and got through
        // once.
        const auto loads = traceEvents(g.trace(), "load_scene");
        ASSERT_EQ(loads.size(), 1u) << c.what << ": play was not reached";
        EXPECT_EQ(loads[0]["number"], 1) << c.what;
    }
}

// The consent panel sits before the menu's hooks in the scene; on a later
// start it finds last run's answer, yet the network must hear what the menu
// leaves in "ConsentSet".
TEST(PrivacyPopUp, OnLaterStartsTheNetworkIsToldWhatTheMenuRewrote) {
    // Online, the menu rewrites the stored answer to 0, so a stored 1 still reaches the network as
    // no consent. Offline nothing is rewritten, so the stored 1 is passed on as consent.
    struct Case {
        bool online;
        int stored;
        bool consent;
    } cases[] = {{true, 1, false}, {true, 0, false}, {false, 1, true}, {false, 0, false}};
    for (const Case& c : cases) {
        TestGame g(false, c.online);
        installOfflineAds(g);
        g.engine().store().setInt("Consent", 1);
        g.engine().store().setInt("ConsentSet", c.stored);
        g.open("1.MainScene");
        const std::string what =
            std::string(c.online ? "online" : "offline") + ", stored " + std::to_string(c.stored);
        EXPECT_FALSE(shown(g, "ConsentPanel")) << what;
        const auto inits = traceEvents(g.trace(), "ad_initialising");
        // One event and no more: a second start of the service, from the panel or from the menu,
        // would fail here.
        ASSERT_EQ(inits.size(), 1u) << what;
        EXPECT_EQ(inits[0]["consent"], c.consent) << what;
        // Offline leaves the stored answer alone, so there is no rewrite whose order could be
        // checked.
        if (!c.online) continue;
        // In the trace, the rewrite comes before the game's first call.
        std::istringstream lines(g.trace());
        std::vector<std::string> order;
        // The trace holds one JSON object per line, in the order things happened. Keeping just the
        // two kinds of interest makes the first entry tell which came first; the list must not be
        // empty before its front is read.
        for (std::string line; std::getline(lines, line);) {
            const json j = json::parse(line);
            if (j["ev"] == "pref" && j["key"] == "ConsentSet") order.push_back("rewrite");
            if (j["ev"] == "ads" && j["op"] == "initialise") order.push_back("initialise");
        }
        ASSERT_FALSE(order.empty()) << what;
        EXPECT_EQ(order.front(), "rewrite") << what;
        seconds(g, 3);
        // The whole object is compared, so a request that carries an additional extra fails just
        // like one without this entry.
        for (const json& r : traceEvents(g.trace(), "ad_request"))
            EXPECT_EQ(r["extras"], json({{"npa", "1"}})) << what;
    }
}

TEST(PrivacyPopUp, EveryOnlineStartRewritesConsentSetToZeroAndOfflineStartsLeaveIt) {
    struct Case {
        bool online;
        std::optional<int> before;
        // Online the result is 0 whatever was there before, a missing key included; offline the
        // result equals what was there before.
        std::optional<int> after;  // nullopt: still missing
    } cases[] = {
        {true, std::nullopt, 0}, {true, 0, 0}, {true, 1, 0}, {false, std::nullopt, std::nullopt},
        {false, 1, 1},           {false, 0, 0}};
    for (const Case& c : cases) {
        TestGame g(false, c.online);
        if (c.before) g.engine().store().setInt("ConsentSet", *c.before);
        g.engine().store().setInt("Consent", 1);
        g.open("1.MainScene");
        const std::string what = std::string(c.online ? "online" : "offline") + " before " +
                                 (c.before ? std::to_string(*c.before) : "missing");
        // Presence is compared before the value, so a missing key cannot pass for a stored 0
        // through whatever getInt gives for a missing key.
        ASSERT_EQ(g.engine().store().hasKey("ConsentSet"), c.after.has_value()) << what;
        if (c.after) {
            EXPECT_EQ(g.engine().store().getInt("ConsentSet"), *c.after) << what;
        }
        EXPECT_EQ(GameManager::mobAdsInitialized, c.online) << what;
        EXPECT_FALSE(GameManager::showAds) << what;
    }
}

TEST(PrivacyPopUp, OfflineFirstStartAsksNothingOfTheService) {
    TestGame g(false, false);
    installOfflineAds(g);
    g.open("1.MainScene");
    // Three seconds take the test past the popup's wait, so it also covers calls that might be
    // made once the popup is open.
    seconds(g, 3);
    EXPECT_TRUE(adCalls(g.trace()).empty());
    EXPECT_TRUE(traceEvents(g.trace(), "ad_request").empty());
    EXPECT_TRUE(shown(g, "PrivacyPopUp")) << "the popup does not need a network";
}

// A menu of our own: sources at chosen volumes and a button the scene hides.
const char* kMutingMenu = R"({"objects":[
  {"name":"BGMusic","sound":{"volume":0.6}},
  {"name":"SoundManager","sound":{"volume":0.8}},
  {"name":"Loud","sound":{"volume":1}},
  {"name":"Soft","sound":{"volume":0.3}},
  {"name":"Silent","sound":{"volume":0}},
  {"name":"Canvas","canvas":{}},
  {"name":"Shown","parent":"Canvas","image":{"picture":"dot"}},
  {"name":"SceneHidden","parent":"Canvas","active":false,"image":{"picture":"dot"}},
  {"name":"PrivacyBtn","parent":"Canvas","position":[-3,-2],"image":{"picture":"dot","size":[1,1]},
   "button":{"onClick":[{"object":"Hooks","call":"UIEffectAndAdsScript.PrivacyPolicyButtonPressed"}]}},
  {"name":"Popup","parent":"Canvas","active":false,"image":{"picture":"dot","size":[1,1]}},
  {"name":"Accept","parent":"Popup","position":[2,0],"image":{"picture":"dot","size":[1,1],"order":2},
   "button":{"onClick":[{"object":"Hooks","call":"UIEffectAndAdsScript.PrivacyPolicyPopUpButtonPressed"}]}},
  {"name":"Site","parent":"Canvas","position":[3,2],"image":{"picture":"dot","size":[1,1]}},
  {"name":"Exit"},
  {"name":"Hooks","behaviours":[{"class":"UIEffectAndAdsScript","fields":{
    "personalizeObjectPopUp":"Popup","UIButtons":["Shown","SceneHidden",null],
    "exitPopUp":"Exit","websiteButton":"Site"}}]}]})";

// Gives -1 for an object that is missing or has no sound. No row expects a negative volume, so a
// misspelt name fails instead of matching by chance.
float volumeOf(TestGame& g, const char* name) {
    Object* o = g.world().find(name);
    return o && o->sound ? o->sound->volume : -1;
}

TEST(PrivacyPopUp, MutesAllButTheMusicAndTheSoundManagerAndGivesEachItsOwnVolumeBack) {
    TestGame g(true, true);
    g.writeScene("1.MainScene", kMutingMenu);
    g.open("1.MainScene");
    seconds(g, 1.1);
    ASSERT_TRUE(shown(g, "Popup"));
    struct Case {
        const char* source;
        // The volume while the popup is open and the one after accepting. Soft must return to 0.3
        // and Silent must stay at 0, which a restore that set all sources to 1 would get wrong.
        float during, after;
    } cases[] = {{"BGMusic", 0.6f, 0.6f},
                 {"SoundManager", 0.8f, 0.8f},
                 {"Loud", 0, 1},
                 {"Soft", 0, 0.3f},
                 {"Silent", 0, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(volumeOf(g, c.source), c.during) << c.source;
    g.tap("Accept");
    for (const Case& c : cases) EXPECT_FLOAT_EQ(volumeOf(g, c.source), c.after) << c.source;
}

TEST(PrivacyPopUp, AButtonTheSceneHidItselfStaysHiddenAfterEveryRestore) {
    TestGame g(true, true);
    g.writeScene("1.MainScene", kMutingMenu);
    g.open("1.MainScene");
    auto* hooks = g.world().find("Hooks")->get<UIEffectAndAdsScript>();
    // The list holds positions in UIButtons: entry 1 is SceneHidden, which the scene made
    // inactive. Shown at 0 is not in it, and neither is the null at 2, which must be tolerated.
    EXPECT_EQ(hooks->hiddenBeforehand(), std::vector<int>{1});
    seconds(g, 1.1);
    g.tap("Accept");
    EXPECT_TRUE(shown(g, "Shown"));
    EXPECT_FALSE(shown(g, "SceneHidden"));
    // Opened again from the privacy button: no muting, no pause, same restore.
    g.tap("PrivacyBtn");
    EXPECT_TRUE(shown(g, "Popup"));
    EXPECT_FALSE(shown(g, "Shown"));
    EXPECT_FALSE(shown(g, "Exit"));
    // Time and volume are checked while the popup is open for the second time, since after
    // accepting they would be 1 in either case.
    EXPECT_EQ(g.engine().time().timeScale(), 1);
    EXPECT_FLOAT_EQ(volumeOf(g, "Loud"), 1);
    g.tap("Accept");
    EXPECT_TRUE(shown(g, "Shown"));
    EXPECT_FALSE(shown(g, "SceneHidden"));
    EXPECT_TRUE(shown(g, "Exit"));
}

TEST(AdvertisingHooks, InterstitialAndBannerFollowTheScenesSettings) {
    // A banner call is made only when the service is initialised and the wish differs from the
    // current state: not wanted but showing gives hide_banner, wanted but hidden gives
    // show_banner, wanted and showing gives nothing. The fourth row is not initialised and keeps
    // its flag. showAds ends true just in the online rows that set showConsoliAds.
    struct Case {
        bool online, initialised, showBannerAd, bannerHidden;
        bool showConsoliAds;
        std::vector<std::string> calls;
        bool bannerHiddenAfter, showAdsAfter;
    } cases[] = {
        {true, true, false, false, true, {"hide_banner"}, true, true},
        {true, true, true, true, false, {"show_banner"}, false, false},
        {true, true, true, false, true, {}, false, true},
        {false, false, false, false, true, {}, false, false},
        {false, true, false, false, true, {"hide_banner"}, true, false},
    };
    for (const Case& c : cases) {
        TestGame g(true, c.online);
        // These are statics shared by the whole test program, so each row sets them itself, after
        // making its game and before opening the scene whose hooks read them.
        GameManager::mobAdsInitialized = c.initialised;
        GameManager::isBannerHide = c.bannerHidden;
        g.writeScene(
            "Shop",
            std::string(
                R"({"objects":[{"name":"Hooks","behaviours":[{"class":"UIEffectAndAdsScript","fields":{"showBannerAd":)") +
                (c.showBannerAd ? "true" : "false") + R"(,"showConsoliAds":)" +
                (c.showConsoliAds ? "true" : "false") + "}}]}]}");
        g.open("Shop");
        EXPECT_EQ(adCalls(g.trace()), c.calls);
        EXPECT_EQ(GameManager::isBannerHide, c.bannerHiddenAfter);
        EXPECT_EQ(GameManager::showAds, c.showAdsAfter);
        EXPECT_TRUE(g.engine().input().multiTouch());
    }
}

// The consent panel, on its own.
const char* kConsentScene = R"({"objects":[
  {"name":"Canvas","canvas":{}},
  {"name":"Panel","parent":"Canvas","active":false,"image":{"picture":"dot","size":[4,3]}},
  {"name":"Yes","parent":"Panel","position":[-1,-1],"image":{"picture":"dot","size":[0.8,0.8],"order":1},
   "button":{"onClick":[{"object":"Consent","call":"ConcentAndPolicy.Accept"}]}},
  {"name":"No","parent":"Panel","position":[1,-1],"image":{"picture":"dot","size":[0.8,0.8],"order":1},
   "button":{"onClick":[{"object":"Consent","call":"ConcentAndPolicy.Decline"}]}},
  {"name":"Why","parent":"Panel","position":[0,1],"image":{"picture":"dot","size":[0.8,0.8],"order":1},
   "button":{"onClick":[{"object":"Consent","call":"ConcentAndPolicy.ShowPrivacy"}]}},
  {"name":"Privacy","parent":"Canvas","active":false,"image":{"picture":"dot","size":[3,2],"order":2}},
  {"name":"Okay","parent":"Privacy","image":{"picture":"dot","size":[0.8,0.8],"order":3},
   "button":{"onClick":[{"object":"Consent","call":"ConcentAndPolicy.PrivacyOkay"}]}},
  {"name":"Consent","behaviours":[{"class":"ConcentAndPolicy","fields":{"consentPanel":"Panel","privacyPanel":"Privacy"}}]}]})";

TEST(ConsentPanel, ShowsUntilAnsweredAndEachAnswerStartsTheService) {
    struct Case {
        std::optional<int> stored;
        bool panel;
        std::vector<std::string> calls;
    } cases[] = {{std::nullopt, true, {}}, {0, false, {"initialise"}}, {1, false, {"initialise"}}};
    for (const Case& c : cases) {
        TestGame g(true);
        if (c.stored) g.engine().store().setInt("ConsentSet", *c.stored);
        g.writeScene("Parents", kConsentScene);
        g.open("Parents");
        EXPECT_EQ(shown(g, "Panel"), c.panel);
        EXPECT_EQ(adCalls(g.trace()), c.calls);
        EXPECT_FALSE(GameManager::mobAdsInitialized) << "only the menu sets it";
    }
    struct Answer {
        const char* button;
        int stored;
        bool consent;
    } answers[] = {{"Yes", 1, true}, {"No", 0, false}};
    for (const Answer& a : answers) {
        TestGame g(true);
        installOfflineAds(g);
        g.writeScene("Parents", kConsentScene);
        g.open("Parents");
        // The explanation is opened and closed before the answer is given, so this also shows that
        // reading it neither answers the question nor leaves the panel unable to take a tap.
        g.tap("Why");
        EXPECT_TRUE(shown(g, "Privacy"));
        g.tap("Okay");
        EXPECT_FALSE(shown(g, "Privacy"));
        g.tap(a.button);
        EXPECT_EQ(g.engine().store().getInt("ConsentSet"), a.stored) << a.button;
        EXPECT_FALSE(shown(g, "Panel"));
        auto inits = traceEvents(g.trace(), "ad_initialising");
        // The single event shows that opening the panel and reading the explanation started
        // nothing; the answer's button did, with the consent it stands for.
        ASSERT_EQ(inits.size(), 1u) << a.button;
        EXPECT_EQ(inits[0]["consent"], a.consent) << a.button;
    }
}

}  // namespace
