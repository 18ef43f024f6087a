// The cloth layout and the machine repair played end to end by the game
// itself, as a child plays them: taps on the buttons, the tools dragged
// over segments, markers, nuts, crack and slot, the wrench turned round.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FreshPlays.h"

using nlohmann::json;

namespace {

class ActivityPlay : public ::testing::Test {
  protected:
    GameBinary game;
};

TEST_F(ActivityPlay, AChildsPlayThroughTheRealInputPathReachesTheDotGame) {
    const int cloth = 2;
    // Straight to the cloth layout; the next scene starts about 2.3 s after
    // its next button (0.5 s, then the loading screen).
    const GameRun r = game.run({}, "goto 2\nwait 1.75\n" + freshTailorShop(cloth) + "wait 2.6\n" +
                                       freshMachineRepair() + "wait 1\nstate\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.events("error").empty()) << r.err;
    EXPECT_EQ(r.sceneNumbers(), (std::vector<int>{2, 3, 4}));
    const auto names = r.sceneNames();
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names[2], "3.TailorShopScene");
    EXPECT_EQ(names[4], "7.MiniGame");
    const auto states = r.events("state");
    ASSERT_EQ(states.size(), 1u);
    const json& v = states[0]["values"];
    EXPECT_EQ(v["LayoutSheet.value"], cloth);
    EXPECT_EQ(v["LayoutSheet.scissorcut"], false);
    EXPECT_EQ(v["handleRotation.count"], 0);
    EXPECT_EQ(v["MachineRepairing.fix"], 2);
    EXPECT_EQ(v["MachineRepairing.clockwise"], false);
    // The wrench ratcheted while it turned, the nuts tinked.
    int ratchets = 0;
    for (const json& s : r.events("sound")) ratchets += s["object"] == "WrenchSound";
    EXPECT_GT(ratchets, 0);
}

TEST_F(ActivityPlay, AutoplayPlaysBothScenesToTheirEnds) {
    for (const char* seed : {"4", "11"}) {
        SCOPED_TRACE(seed);
        game.freshData();  // a first visit each time
        const GameRun r = game.run({"--autoplay", "--seed", seed, "--max-time", "75"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.events("error").empty()) << r.err;
        EXPECT_TRUE(r.events("player_miss").empty()) << "the player aims at what is there";
        const auto l = r.sceneNumbers();
        ASSERT_GE(l.size(), 4u);
        EXPECT_EQ(std::vector<int>(l.begin(), l.begin() + 4), (std::vector<int>{1, 2, 3, 4}));
    }
}

// The built-in player through the three dot scenes as a child plays them:
// the chain asks for 5, 6 and 7 in turn, and the loading screens after the
// selection, the dot game and the cutting each request one interstitial.
TEST_F(ActivityPlay, TheDotScenesFollowOneAnotherWithTheirAdvertsDue) {
    for (const char* seed : {"2", "9"}) {
        SCOPED_TRACE(seed);
        game.freshData();
        const GameRun r = game.run({"--network", "on", "--ads", "house", "--ad-fill", "on",
                                    "--autoplay", "--seed", seed, "--max-time", "150"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The chain may go on past the stitching as far as its scenes exist.
        const auto l = r.sceneNumbers();
        ASSERT_GE(l.size(), 7u);
        EXPECT_EQ(std::vector<int>(l.begin(), l.begin() + 7),
                  (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
        // Which scene each interstitial request was made before.
        std::vector<std::string> before;
        bool due = false;
        for (const json& j : r.trace) {
            if (j["ev"] == "ads" && j["op"] == "show_interstitial") due = true;
            if (j["ev"] == "scene" && due) {
                before.push_back(j["name"]);
                due = false;
            }
        }
        ASSERT_GE(before.size(), 3u);
        EXPECT_EQ(
            std::vector<std::string>(before.begin(), before.begin() + 3),
            (std::vector<std::string>{"3.TailorShopScene", "CuttingScene", "StitchingScene"}));
    }
}

}  // namespace
