// Whole runs of the game binary through the menu and the selection, with
// fresh data and with the data of an earlier run.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "AdTestSupport.h"
#include "GameBinary.h"

using nlohmann::json;

namespace {

// Each test plays scripts into the game binary through run() and judges the run by its trace, one
// JSON event per line. Runs inside one test share the data folder, so a second run meets the
// answers of the first; gtest builds a new fixture for each test, so nothing carries over between
// tests.
class MenuRun : public ::testing::Test {
  protected:
    GameBinary game;  // one data folder for the test's runs, as on one phone
    // Runs a script; returns the trace.
    std::string run(const std::string& network, const std::string& text) {
        // The advert options are fixed here, so a test varies the network and the script alone. A
        // test that needs other adverts calls game.run itself.
        const GameRun r =
            game.run({"--network", network, "--ads", "house", "--ad-fill", "on"}, text);
        // ASSERT_ needs a function returning void, so a bad exit status is recorded and the trace
        // is still read and returned.
        EXPECT_EQ(r.status, 0) << r.err;
        std::ifstream in(game.tracePath());
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The events of the trace in order, each with its line number.
    static std::vector<json> all(const std::string& trace) {
        std::vector<json> out;
        std::istringstream in(trace);
        // A line that is not valid JSON makes parse throw, which fails the test instead of
        // dropping the event.
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    // Gives a position in the event list, so that the order of two events can be checked by
    // comparing two numbers. It is empty when nothing matches: assert that it holds a value before
    // reading it.
    static std::optional<std::size_t> firstIndex(const std::vector<json>& ev,
                                                 const std::function<bool(const json&)>& f,
                                                 std::size_t from = 0) {
        for (std::size_t i = from; i < ev.size(); ++i)
            if (f(ev[i])) return i;
        return std::nullopt;
    }
};

// Title 2 s and the first loading screen about 1.7 s: the menu starts near 3.7 s.
const char* kFirstVisit =
    "wait 5\ninspect PrivacyPopUp\ninspect PlayButton.sb\nwait 0.5\ninspect PlayButton.sb\n"
    "tap #UIEffectAndAdsScript.PrivacyPolicyPopUpButtonPressed\nwait 2\n"
    "press #ConcentAndPolicy.Decline\nwait 3.2\nrelease\n"
    "tap #PlayButton.PlayButtonClicked\nwait 4\n"
    "tap #SelectAnimal.AnimalSelect:3\nwait 1\nstate\nwait 3\nquit\n";

TEST_F(MenuRun, FirstOnlineVisitAsksOnceThenPlaysOnToTheFirstActivity) {
    const std::string t = run("on", kFirstVisit);
    const auto ev = all(t);
    // Builds a predicate for firstIndex. The inner lambda must copy key and v, since it is called
    // after pref has returned.
    auto pref = [](const char* key, int v) {
        return
            [=](const json& j) { return j["ev"] == "pref" && j["key"] == key && j["value"] == v; };
    };
    auto menuStart = firstIndex(
        ev, [](const json& j) { return j["ev"] == "scene" && j["name"] == "1.MainScene"; });
    ASSERT_TRUE(menuStart);
    // The search starts at the menu's own scene event, so a ConsentSet written before the menu
    // opened would not count.
    auto consentSet = firstIndex(ev, pref("ConsentSet", 0), *menuStart);
    auto init =
        firstIndex(ev, [](const json& j) { return j["ev"] == "ads" && j["op"] == "initialise"; });
    ASSERT_TRUE(consentSet && init);
    EXPECT_LT(*consentSet, *init) << "written before the service starts";

    // The script looks three times: at the popup, then at the play button twice, half a second
    // apart. Equal position and rotation in the last two mean that the button did not move behind
    // the popup.
    auto inspects = traceEvents(t, "inspect");
    ASSERT_EQ(inspects.size(), 3u);
    EXPECT_EQ(inspects[0]["found"], true) << "the popup is up a second after the start";
    EXPECT_EQ(inspects[1]["position"], inspects[2]["position"]) << "game time is held";
    EXPECT_EQ(inspects[1]["rotation"], inspects[2]["rotation"]);

    auto consent = firstIndex(ev, pref("Consent", 1));
    ASSERT_TRUE(consent);
    auto firstRequest = firstIndex(ev, [](const json& j) { return j["ev"] == "ad_request"; });
    ASSERT_TRUE(firstRequest);
    EXPECT_GT(*firstRequest, *consent) << "the network is still starting while the popup decides";
    auto requests = traceEvents(t, "ad_request");
    // Without a lower bound the loop below would pass on a run that asked for no advert at all.
    ASSERT_GE(requests.size(), 2u);
    for (const json& r : requests) {
        EXPECT_EQ(r["keywords"], json::array({"game"}));
        EXPECT_EQ(r["extras"], json({{"npa", "1"}}));
    }

    // The number is one less than the digit in the scene's name: 1 leads to 2.LevelSelectionScene
    // and 2 to 3.TailorShopScene. The title's way to the menu passes a loading screen too but adds
    // no load_scene event, hence two and not three.
    auto loads = traceEvents(t, "load_scene");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0]["number"], 1);
    EXPECT_EQ(loads[1]["number"], 2);
    auto states = traceEvents(t, "state");
    ASSERT_EQ(states.size(), 1u);
    // The 3 is the argument of the script's AnimalSelect:3 tap.
    EXPECT_EQ(states[0]["values"]["SelectAnimal.number"], 3);
    std::vector<std::string> scenes;
    for (const json& s : traceEvents(t, "scene")) scenes.push_back(s["name"]);
    // The comparison stops at the selection. The loading screen after the animal tap, and what
    // follows it, are left out.
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 5),
              (std::vector<std::string>{"TitleScene", "LoadingScene", "1.MainScene", "LoadingScene",
                                        "2.LevelSelectionScene"}));
    // Counts the game's calls, not the adverts that appeared. The run passes a loading screen
    // before the menu, one after the play button and one after the selection, and the total must
    // still be 1.
    int interstitials = 0;
    for (const json& a : traceEvents(t, "ads")) interstitials += a["op"] == "show_interstitial";
    EXPECT_EQ(interstitials, 1) << "only the loading screen after the selection asks";
    EXPECT_EQ(traceEvents(t, "ad_shown").back()["format"], "interstitial");

    // The same data again: no popup.
    const std::string again = run("on", "wait 5.5\ninspect PrivacyPopUp\nquit\n");
    auto second = traceEvents(again, "inspect");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["found"], false);
}

TEST_F(MenuRun, OfflineFirstVisitLeavesAdvertisingAlone) {
    // Six seconds reach well past the menu's start near 3.7 s, where the online run writes
    // ConsentSet and starts the service.
    const std::string t = run("off", "wait 6\nquit\n");
    EXPECT_TRUE(traceEvents(t, "ads").empty());
    for (const json& p : traceEvents(t, "pref")) EXPECT_NE(p["key"], "ConsentSet");
}

TEST_F(MenuRun, OfflineAnsweringThePanelStartsTheServiceYetNoAdvertIsEverShown) {
    const std::string t =
        run("off",
            "wait 5\ntap #UIEffectAndAdsScript.PrivacyPolicyPopUpButtonPressed\nwait 2\n"
            "press #ConcentAndPolicy.Accept\nwait 3.2\nrelease\ntap "
            "#PlayButton.PlayButtonClicked\nwait 4\n"
            "tap #SelectAnimal.AnimalSelect:1\nwait 6\nquit\n");
    std::vector<std::string> scenes;
    for (const json& s : traceEvents(t, "scene")) scenes.push_back(s["name"]);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "3.TailorShopScene");
    // The game's own calls are made and traced as ever.
    std::vector<std::string> calls;
    for (const json& a : traceEvents(t, "ads")) calls.push_back(a["op"]);
    // The whole list is compared, order included, so an extra call such as show_banner fails this
    // offline run.
    EXPECT_EQ(calls, (std::vector<std::string>{"initialise", "show_interstitial"}));
    EXPECT_EQ(traceEvents(t, "ad_initialising").size(), 1u);
    EXPECT_FALSE(traceEvents(t, "ad_request").empty());
    // Every load fails, so nothing is drawn over the menu, the selection or the shop.
    EXPECT_TRUE(traceEvents(t, "ad_loaded").empty());
    EXPECT_TRUE(traceEvents(t, "ad_shown").empty());
    for (const json& f : traceEvents(t, "ad_failed")) EXPECT_EQ(f["reason"], "no network");
    EXPECT_TRUE(traceEvents(t, "error").empty()) << "every tap found its button";
}

// As a family's desktop starts it: online, with no advertising network.
TEST_F(MenuRun, OnADesktopTheCallsAndTheConsentGoOnButNoAdvertIsEverShown) {
    // Calls game.run directly because the fixture's run() would add house adverts. No --ads option
    // is given, so the binary's own default is what is tested.
    const GameRun r = game.run({"--network", "on", "--ad-fill", "on"}, kFirstVisit);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.sceneNames().back(), "3.TailorShopScene");
    std::optional<std::size_t> consentSet, initialise;
    for (std::size_t i = 0; i < r.trace.size(); ++i) {
        const json& j = r.trace[i];
        // The test for an empty optional keeps the first match, so one pass finds the first
        // position of both events.
        if (!consentSet && j["ev"] == "pref" && j["key"] == "ConsentSet" && j["value"] == 0)
            consentSet = i;
        if (!initialise && j["ev"] == "ads" && j["op"] == "initialise") initialise = i;
    }
    ASSERT_TRUE(consentSet && initialise) << "the menu reads the real network as before";
    EXPECT_LT(*consentSet, *initialise);
    std::vector<std::string> calls;
    for (const json& a : r.events("ads")) calls.push_back(a["op"]);
    EXPECT_GE(std::count(calls.begin(), calls.end(), "show_interstitial"), 1) << "the timetable";
    EXPECT_GE(std::count(calls.begin(), calls.end(), "show_banner"), 1);
    const auto requests = r.events("ad_request");
    ASSERT_GE(requests.size(), 2u);
    for (const json& q : requests) EXPECT_EQ(q["extras"], json({{"npa", "1"}}));
    const auto failed = r.events("ad_failed");
    EXPECT_FALSE(failed.empty());
    for (const json& f : failed) EXPECT_EQ(f["reason"], "no advertising network");
    EXPECT_TRUE(r.events("ad_loaded").empty());
    EXPECT_TRUE(r.events("ad_shown").empty());
    // The popup in this same script stops the menu as well, so the check relies on that stop not
    // being traced as held.
    for (const json& held : r.events("game_time"))
        EXPECT_EQ(held["held"], false) << "nothing ever covered the game";
}

TEST_F(MenuRun, BackFromTheSelectionReturnsToTheMenu) {
    const std::string t =
        run("off", "goto 1\nwait 2.5\ntap #SelectAnimal.ReturnToMainMenu\nwait 3\nquit\n");
    std::vector<std::string> scenes;
    for (const json& s : traceEvents(t, "scene")) scenes.push_back(s["name"]);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "1.MainScene");
    // The last load_scene is the one the tap caused, whatever goto traced before it. Number 0 is
    // the menu.
    EXPECT_EQ(traceEvents(t, "load_scene").back()["number"], 0);
}

TEST_F(MenuRun, YesInTheExitDialogEndsTheRunCleanly) {
    // The advertising question is answered before the back key, because while it waits that key
    // brings up no exit dialog. The script has no quit of its own, so the one quit event must come
    // from the yes button.
    const std::string t = run("off",
                              "wait 5\ntap #UIEffectAndAdsScript.PrivacyPolicyPopUpButtonPressed\n"
                              "press #ConcentAndPolicy.Decline\nwait 3.2\nrelease\nkey back\n"
                              "frames 2\ntap #ExitPopUp.YesButton\nwait 20\n");
    EXPECT_TRUE(traceEvents(t, "error").empty());
    auto quits = traceEvents(t, "quit");
    ASSERT_EQ(quits.size(), 1u);
    // The waits before the tap add up to 5 + 3.2 = 8.2 s, and the script would last until about
    // 28.2 s. A limit of 9.5 s therefore tells the two endings apart.
    EXPECT_LT(quits[0]["t"].get<double>(), 9.5)
        << "the run ends at the tap, not at the script's end";
}

// The loading screen after the selection, where an interstitial is due,
// promises one only where one can appear: house adverts on a network.
TEST(LoadingScreen, PromisesAnAdvertOnlyWhereOneCanShow) {
    struct Case {
        const char* ads;
        const char* network;
        bool promised;
    };
    // One second after the tap the loading screen is still up, so the looks fall on it and not on
    // the shop.
    const char* script =
        "goto 1\nwait 2.5\ntap #SelectAnimal.AnimalSelect:1\nwait 1\n"
        "state\ninspect AdsText\ninspect NumText\nquit\n";
    // All four pairs of the two options, of which a single one may promise an advert.
    for (const Case& c : {Case{"house", "on", true}, Case{"house", "off", false},
                          Case{"none", "on", false}, Case{"none", "off", false}}) {
        const std::string what = std::string("--ads ") + c.ads + " --network " + c.network;
        // A new game for each case, so no case starts with the data of the one before.
        GameBinary game;
        const GameRun r = game.run({"--ads", c.ads, "--network", c.network}, script);
        ASSERT_EQ(r.status, 0) << what << r.err;
        ASSERT_EQ(r.sceneNames().back(), "LoadingScene") << what;
        // True in all four cases, so a missing promise cannot be explained by no interstitial
        // being due.
        ASSERT_EQ(r.events("state").at(0)["values"]["GameManager.showAds"], true)
            << what << ": the selection has made an interstitial due";
        const auto seen = r.events("inspect");
        ASSERT_EQ(seen.size(), 2u) << what;
        // The looks follow the script's order, AdsText and then NumText. Exactly one of the two
        // must be there.
        EXPECT_EQ(seen[0]["found"], c.promised) << what;
        EXPECT_EQ(seen[1]["found"], !c.promised) << what;
        if (c.promised) {
            EXPECT_EQ(seen[0]["text"], "A short advert comes next") << what;
        }
    }
}

// A family's earlier version kept its store in the data folder: the first
// start of this one, with only the desktop's folders to go by, brings the
// answers and the mute to the state folder and asks nothing again.
TEST(StoreMoveRun, AnEarlierVersionsStoreMovesToTheStateFolderWithItsAnswers) {
    GameBinary game;
    const auto shareDir = game.dir() / "share";
    const auto stateDir = game.dir() / "state";
    // Both paths end in frockshop/prefs.db. Only the folder above differs, and the two XDG
    // variables point at those folders later.
    const auto oldStore = shareDir / "frockshop" / "prefs.db";
    const auto newStore = stateDir / "frockshop" / "prefs.db";
    // The earlier layout: the game run once on the data folder, the popup
    // answered and the sound switched off.
    const GameRun first = game.run(
        {"--network", "on", "--data-dir", oldStore.parent_path().string()},
        "wait 5\ninspect MuteBtn\ntap #UIEffectAndAdsScript.PrivacyPolicyPopUpButtonPressed\n"
        "wait 2\npress #ConcentAndPolicy.Decline\nwait 3.2\nrelease\nwait 1\ntap MuteBtn\n"
        "wait 0.5\ninspect MuteBtn\nquit\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const auto looks = first.events("inspect");
    ASSERT_EQ(looks.size(), 2u);
    // If both looks gave the same picture, the last check of this test would prove nothing about
    // the mute.
    ASSERT_NE(looks[0]["sprite"], looks[1]["sprite"]) << "the mute shows on its button";
    ASSERT_TRUE(std::filesystem::exists(oldStore));
    ASSERT_FALSE(std::filesystem::exists(newStore));

    // The next start as a desktop starts it: no --data-dir, the XDG folders only.
    ::setenv("XDG_DATA_HOME", shareDir.c_str(), 1);
    ::setenv("XDG_STATE_HOME", stateDir.c_str(), 1);
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the game starts.
    std::ofstream(game.dir() / "again.txt")
        << "wait 5.5\ninspect PrivacyPopUp\ninspect MuteBtn\nquit\n";
    const GameRun again = game.runExactly(
        {"--headless", "--network", "on", "--pictures-dir", game.picturesDir().string(), "--trace",
         game.tracePath().string(), "--script", (game.dir() / "again.txt").string()});
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_STATE_HOME");
    ASSERT_EQ(again.status, 0) << again.err;
    int movedLines = 0;
    // Counts the exact log line with both folders in it. The settings must be moved once, neither
    // skipped nor repeated.
    for (const json& l : again.events("log"))
        movedLines += l["text"] == "moved the settings from " + oldStore.parent_path().string() +
                                       " to " + newStore.parent_path().string();
    EXPECT_EQ(movedLines, 1);
    EXPECT_TRUE(std::filesystem::exists(newStore));
    // The old file must be gone: a copy left behind would not count as a move.
    EXPECT_FALSE(std::filesystem::exists(oldStore));
    const auto seen = again.events("inspect");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0]["found"], false) << "the privacy answer was kept: no popup";
    // Compared with the second look of the first run, the one taken after the mute was tapped.
    EXPECT_EQ(seen[1]["sprite"], looks[1]["sprite"]) << "the sound is still off";
}

}  // namespace
