// The dressing room played by the game binary through pointer input only,
// from its Scene number: with the choices' defaults, and after the earlier
// scenes of the same script have chosen the animal, the cloth and the
// decorations, whose pictures the customer then wears.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "FreshPlays.h"
#include "GameBinary.h"
#include "TestGame.h"
#include "platform/engine/App.h"
#include "scenes/decoration/DecorationPlay.h"
#include "scenes/dressing/DressingPlay.h"

using nlohmann::json;

namespace {

const char* kWorn[] = {"Face", "Body", "Dress", "Flower", "Button", "Lace"};

// The way the built-in player dresses a customer in a room just opened.
std::string freshDressing(std::uint64_t seed) {
    TestGame g;
    g.open("6.DressingScene");
    frock::Random choices(seed);
    return scriptOf(dressingPlay(dressingProgress(g.engine()), choices));
}

std::string inspectWorn() {
    std::string s;
    for (const char* name : kWorn) s += std::string("inspect ") + name + "\n";
    return s;
}

std::map<std::string, json> inspected(const GameRun& r) {
    std::map<std::string, json> out;
    for (const json& e : r.events("inspect")) out[e["ref"]] = e;
    return out;
}

// The Scene number the script's end button asks for.
int endNumber(const std::string& play) {
    return play.find("BtnFinish") != std::string::npos ? 10 : 1;
}

TEST(DressingRun, FromItsNumberTheCustomerWearsTheDefaultsAndAnEndButtonLeaves) {
    for (std::uint64_t seed : {3u, 8u}) {
        SCOPED_TRACE(seed);
        const std::string play = freshDressing(seed);
        ASSERT_NE(play.find("tap \"Item"), std::string::npos) << play;
        GameBinary game;
        const GameRun r = game.run(
            {}, "goto 9\nwait 1.75\n" + inspectWorn() + "state\n" + play + "wait 2.3\nquit\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.events("error").empty()) << r.err;
        EXPECT_EQ(r.sceneNumbers(), (std::vector<int>{9, endNumber(play)}));
        const auto worn = inspected(r);
        EXPECT_EQ(worn.at("Face")["sprite"], "dressing_face_0");
        EXPECT_EQ(worn.at("Body")["sprite"], "dressing_body_0");
        EXPECT_EQ(worn.at("Dress")["sprite"], "dress_0");
        EXPECT_EQ(worn.at("Flower")["sprite"], "dress_flower_0");
        EXPECT_EQ(worn.at("Button")["sprite"], "dress_button_0");
        EXPECT_EQ(worn.at("Lace")["sprite"], "dress_lace_0");
        for (const char* name : kWorn) EXPECT_EQ(worn.at(name)["alpha"], 255) << name;
        EXPECT_EQ(worn.at("Flower")["local_position"], json::array({0, 0, 0}));
        int bursts = 0;
        for (const json& p : r.events("particle")) bursts += p["object"] != "Celebration";
        EXPECT_GE(bursts, 5) << "an accessory of every category";
    }
}

// Animal, cloth and decorations chosen by playing the selection, the cloth
// layout and the decoration in the same script: the dressing room shows
// exactly those, the flower where the decoration left it.
TEST(DressingRun, TheChoicesOfTheEarlierScenesReachTheCustomer) {
    const int animal = 3, cloth = 2;
    std::string decorate;
    {
        TestGame g;
        g.open("4.DecorationScene");
        ASSERT_EQ(g.engine().lastSceneError(), "");
        frock::Random choices(5);
        decorate = scriptOf(decorationPlay(decorationProgress(g.engine()), choices));
    }
    const std::string play = freshDressing(4);
    GameBinary game;
    const GameRun r =
        game.run({}, "goto 1\nwait 2.8\ntap #SelectAnimal.AnimalSelect:" + std::to_string(animal) +
                         "\nwait 2.3\n" + freshTailorShop(cloth) + "wait 0.7\ngoto 7\nwait 1.75\n" +
                         decorate + "wait 2.3\ngoto 9\nwait 1.75\n" + inspectWorn() + "state\n" +
                         play + "wait 2.3\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.events("error").empty()) << r.err;
    const auto numbers = r.sceneNumbers();
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), endNumber(play));
    // The decoration asked for the cash register before the jump here.
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), 8), numbers.end());
    const auto states = r.events("state");
    ASSERT_EQ(states.size(), 1u);
    const json& v = states[0]["values"];
    EXPECT_EQ(v["SelectAnimal.number"], animal);
    EXPECT_EQ(v["LayoutSheet.value"], cloth);
    const auto worn = inspected(r);
    EXPECT_EQ(worn.at("Face")["sprite"], "dressing_face_" + std::to_string(animal));
    EXPECT_EQ(worn.at("Body")["sprite"], "dressing_body_" + std::to_string(animal));
    EXPECT_EQ(worn.at("Dress")["sprite"], "dress_" + std::to_string(cloth));
    EXPECT_EQ(worn.at("Button")["sprite"],
              "dress_button_" + std::to_string(v["DressDecoration.db"].get<int>()));
    EXPECT_EQ(worn.at("Flower")["sprite"],
              "dress_flower_" + std::to_string(v["DressDecoration.df"].get<int>()));
    EXPECT_EQ(worn.at("Lace")["sprite"],
              "dress_lace_" + std::to_string(v["DressDecoration.dl"].get<int>()));
    const json& x = v["DressDecoration.x"];
    const json& at = worn.at("Flower")["local_position"];
    ASSERT_EQ(x.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(at[i].get<double>(), x[i].get<double>(), 1e-4);
    EXPECT_NE(x, json::array({0, 0, 0})) << "the flower was dragged";
}

}  // namespace
