// The decoration played by the game binary from its Scene number, through
// pointer input only: choices tapped, the flower dragged onto the skirt and
// let go, the next button; what it leaves for the dressing room is in the
// trace.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameBinary.h"
#include "TestGame.h"
#include "platform/scene/Object.h"

using nlohmann::json;

namespace {

// Where a point of the dress, in its own frame, lies on the screen's world.
frock::Vec2 onDress(frock::Vec2 local) {
    TestGame g;
    g.open("4.DecorationScene");
    const frock::Object* dress = g.find("Dress");
    return dress ? dress->toWorld(local) : frock::Vec2{};
}

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}

TEST(DecorationRun, AScriptedDecorationAsksForTheCashRegisterAndKeepsTheDress) {
    const frock::Vec2 spot = onDress({-0.5f, -0.8f});
    GameBinary game;
    // The scene starts about 1.75 s after the jump and fades in for 1.25 s.
    const std::string script =
        "goto 7\nwait 3\n"
        "tap \"ButtonChoice 2\"\ntap \"FlowerChoice 3\"\n"
        "tap \"LaceChoice 1\"\ntap \"ButtonChoice 3\"\n"
        "press DressFlower\ndrag " +
        number(spot.x) + " " + number(spot.y) +
        " 0.5\nrelease\nwait 0.6\n"
        "tap BtnNext\nwait 0.2\nstate\ninspect DressFlower\n"
        "inspect DressButton\nwait 2.2\nquit\n";
    const GameRun r = game.run({}, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.events("error").empty()) << r.err;
    EXPECT_EQ(r.sceneNumbers(), (std::vector<int>{7, 8}));
    const auto names = r.sceneNames();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[2], "4.DecorationScene");
    EXPECT_EQ(names[3], "LoadingScene");

    const auto states = r.events("state");
    ASSERT_EQ(states.size(), 1u);
    const json& v = states[0]["values"];
    EXPECT_EQ(v["DressDecoration.db"], 3);
    EXPECT_EQ(v["DressDecoration.df"], 3);
    EXPECT_EQ(v["DressDecoration.dl"], 1);
    EXPECT_EQ(v["GameManager.showAds"], true) << "due at the end of the next loading screen";
    const json& x = v["DressDecoration.x"];
    ASSERT_TRUE(x.is_array()) << v.dump();
    EXPECT_NEAR(x[0].get<double>(), -0.5, 2e-3);
    EXPECT_NEAR(x[1].get<double>(), -0.8, 2e-3);

    const auto looks = r.events("inspect");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0]["sprite"], "dress_flower_3");
    EXPECT_EQ(looks[0]["alpha"], 255);
    EXPECT_NEAR(looks[0]["local_position"][0].get<double>(), x[0].get<double>(), 1e-4);
    EXPECT_NEAR(looks[0]["local_position"][1].get<double>(), x[1].get<double>(), 1e-4);
    EXPECT_EQ(looks[1]["sprite"], "dress_button_3");
    int chimes = 0, bursts = 0;
    for (const json& s : r.events("sound")) chimes += s["object"] == "Chime";
    for (const json& p : r.events("particle")) bursts += p["object"] == "Burst";
    EXPECT_EQ(chimes, 1);
    EXPECT_EQ(bursts, 1);
}

}  // namespace
