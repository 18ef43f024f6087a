// Whole runs of the built-in player, title to dressing room and round again,
// as a family plays it day after day: every run must end where the dressing
// room's buttons lead, whatever the seed chose on the way.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameBinary.h"

namespace {

// With the network on and every advert filled, so the interstitials and the
// banner come and go through all of them (the soak test plays offline).
TEST(WholeRuns, TwentyRunsEndInTheMenuOrTheSelection) {
    GameBinary game;
    const GameRun r = game.run(
        {"--autoplay=20", "--seed", "22", "--network", "on", "--ads", "house", "--ad-fill", "on"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.events("error").empty()) << r.err;
    EXPECT_TRUE(r.events("player_miss").empty());
    const auto complete = r.events("run_complete");
    ASSERT_EQ(complete.size(), 20u);
    std::set<std::string> ends;
    for (const auto& e : complete) ends.insert(e["scene"].get<std::string>());
    for (const std::string& end : ends)
        EXPECT_TRUE(end == "1.MainScene" || end == "2.LevelSelectionScene") << end;
    // The seed's choices differ from run to run: both ways out are taken.
    EXPECT_EQ(ends.size(), 2u);
    int dressingRooms = 0;
    for (const std::string& s : r.sceneNames()) dressingRooms += s == "6.DressingScene";
    EXPECT_EQ(dressingRooms, 20);
    EXPECT_FALSE(r.events("ad_shown").empty());
}

}  // namespace
