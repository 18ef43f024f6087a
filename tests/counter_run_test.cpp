// The counter played end to end by the game binary from its Scene number,
// through pointer input only: the mop and the brush rubbed over the dirt
// (the water first in one run, the webs first in the other), the scanner
// onto the bags, the coins to the till, the receipt waved at the customer,
// then the next button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameBinary.h"
#include "TestGame.h"
#include "scenes/counter/CounterPlay.h"

using nlohmann::json;

namespace {

// The way the built-in player plays a counter just opened.
std::string freshPlay() {
    TestGame g;
    g.open("5.CashRegister");
    return scriptOf(counterPlay(counterProgress(g.engine())));
}

// The lines from `from` up to and with the first "wait 0.7" after it.
std::string block(const std::string& play, const std::string& from) {
    const std::size_t a = play.find(from);
    const std::size_t b = play.find("wait 0.7\n", a);
    return play.substr(a, b + 9 - a);
}

int frameOf(const json& e) {
    return e["frame"].get<int>();
}

TEST(CounterRun, EitherCleaningOrderLeadsThroughOneCheckoutToTheDressingRoom) {
    const std::string play = freshPlay();
    const std::string mop = block(play, "press Mop");
    const std::string brush = block(play, "press Brush");
    ASSERT_NE(play.find(mop + brush), std::string::npos) << play;
    std::string websFirst = play;
    websFirst.replace(websFirst.find(mop + brush), mop.size() + brush.size(), brush + mop);
    for (const auto& [name, lines] : {std::pair{"water first", play}, {"webs first", websFirst}}) {
        SCOPED_TRACE(name);
        GameBinary game;
        // The scene starts about 1.75 s after the jump; the loading screen
        // that follows the next button fills in about 1.7 s.
        const GameRun r =
            game.run({}, "goto 8\nwait 1.75\n" + lines + "wait 0.2\nstate\nwait 2.4\nquit\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.events("error").empty()) << r.err;
        EXPECT_EQ(r.sceneNumbers(), (std::vector<int>{8, 9}));
        const auto clean = r.events("counter_clean");
        const auto belt = r.events("belt_start");
        const auto arrived = r.events("customer_arrived");
        ASSERT_EQ(clean.size(), 1u);
        ASSERT_EQ(belt.size(), 1u);
        ASSERT_EQ(arrived.size(), 1u);
        EXPECT_EQ(frameOf(belt[0]), frameOf(clean[0]) + 1);
        EXPECT_NEAR(arrived[0]["t"].get<double>() - belt[0]["t"].get<double>(), 5.0, 1.5 / 60);
        const auto coins = r.events("coins_shown");
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_EQ(frameOf(coins[0]), frameOf(arrived[0]) + 1);
        // The player waves the receipt off the customer and back on.
        EXPECT_EQ(r.events("payment").size(), 1u);
        EXPECT_EQ(r.events("handover").size(), 1u);
        EXPECT_EQ(r.events("walk_off").size(), 1u);
        EXPECT_GT(frameOf(r.events("walk_off")[0]), frameOf(arrived[0]));
        const auto states = r.events("state");
        ASSERT_EQ(states.size(), 1u);
        const json& v = states[0]["values"];
        EXPECT_EQ(v["GameManager.showAds"], true) << "due at the end of the next loading screen";
        EXPECT_EQ(v["RecieptCollision.given"], false);
        EXPECT_EQ(v["CoinCollider.recvisible"], false);
    }
}

}  // namespace
