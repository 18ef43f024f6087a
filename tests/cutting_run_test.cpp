// The cutting played end to end by the game binary from its Scene number,
// through pointer input only: the scissors pressed, swept from dot to dot
// and let go, then the next button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameBinary.h"
#include "TestGame.h"
#include "scenes/cutting/CuttingPlay.h"

using nlohmann::json;

namespace {

// The way the built-in player cuts a scene just opened.
std::string freshCut() {
    TestGame g;
    g.open("CuttingScene");
    return scriptOf(cuttingPlay(cuttingProgress(g.engine())));
}

TEST(CuttingRun, AScriptedCutAsksForTheStitchingWithAnInterstitial) {
    GameBinary game;
    const std::string play = freshCut();
    ASSERT_NE(play.find("press Scissor"), std::string::npos) << play;
    // The scene starts about 1.75 s after the jump; the loading screen that
    // follows the next button fills in about 1.7 s.
    const GameRun r =
        game.run({}, "goto 5\nwait 1.75\n" + play + "wait 0.2\nstate\nwait 2.4\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.events("error").empty()) << r.err;
    EXPECT_EQ(r.sceneNumbers(), (std::vector<int>{5, 6}));
    const auto names = r.sceneNames();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[2], "CuttingScene");
    EXPECT_EQ(names[3], "LoadingScene");
    const auto states = r.events("state");
    ASSERT_EQ(states.size(), 1u);
    const json& v = states[0]["values"];
    EXPECT_EQ(v["DotCollision.counter"], 0);
    EXPECT_EQ(v["GameManager.showAds"], true) << "due at the end of the next loading screen";
    int interstitials = 0;
    for (const json& a : r.events("ads")) interstitials += a["op"] == "show_interstitial";
    EXPECT_EQ(interstitials, 1);
    int snips = 0;
    for (const json& s : r.events("sound")) snips += s["object"] == "Scissor";
    EXPECT_GT(snips, 0) << "the scissors snipped while they moved";
}

}  // namespace
