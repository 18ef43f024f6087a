// The cloth layout and the machine repair played end to end by the game
// itself, as a child plays them: taps on the buttons, the tools dragged
// over segments, markers, nuts, crack and slot, the wrench turned round.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "TestGame.h"
#include "scenes/machinerepair/MiniGamePlay.h"
#include "scenes/clothlayout/TailorShopPlay.h"

using nlohmann::json;

namespace {

class ActivityPlay : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("frock-activities-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    int run(const std::string& args) {
        const std::string cmd =
            std::string("'") + FROCK_GAME_BINARY + "' --headless --network off" + " --data-dir '" +
            (dir / "data").string() + "' --trace '" + (dir / "t.jsonl").string() + "' " + args +
            " >'" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string file(const std::string& name) {
        std::ifstream in(dir / name);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<int> loads() {
        std::vector<int> out;
        for (const json& l : traceEvents(file("t.jsonl"), "load_scene")) out.push_back(l["number"]);
        return out;
    }
    std::vector<std::string> scenes() {
        std::vector<std::string> out;
        for (const json& s : traceEvents(file("t.jsonl"), "scene")) out.push_back(s["name"]);
        return out;
    }
};

TEST_F(ActivityPlay, AChildsPlayThroughTheRealInputPathReachesTheDotGame) {
    const int cloth = 2;
    // Straight to the cloth layout; the next scene starts about 2.3 s after
    // its next button (0.5 s, then the loading screen).
    std::ofstream(dir / "s.txt") << "goto 2\nwait 1.75\n"
                                 << tailorShopPlay(cloth) << "wait 2.6\n"
                                 << miniGamePlay() << "wait 1\nstate\nquit\n";
    ASSERT_EQ(run("--script '" + (dir / "s.txt").string() + "'"), 0) << file("out.txt");
    const std::string t = file("t.jsonl");
    EXPECT_TRUE(traceEvents(t, "error").empty()) << file("out.txt");
    EXPECT_EQ(loads(), (std::vector<int>{2, 3, 4}));
    const auto names = scenes();
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names[2], "3.TailorShopScene");
    EXPECT_EQ(names[4], "7.MiniGame");
    const auto states = traceEvents(t, "state");
    ASSERT_EQ(states.size(), 1u);
    const json& v = states[0]["values"];
    EXPECT_EQ(v["LayoutSheet.value"], cloth);
    EXPECT_EQ(v["LayoutSheet.scissorcut"], false);
    EXPECT_EQ(v["handleRotation.count"], 0);
    EXPECT_EQ(v["MachineRepairing.fix"], 2);
    EXPECT_EQ(v["MachineRepairing.clockwise"], false);
    // The wrench ratcheted while it turned, the nuts tinked.
    int ratchets = 0;
    for (const json& s : traceEvents(t, "sound")) ratchets += s["object"] == "WrenchSound";
    EXPECT_GT(ratchets, 0);
}

TEST_F(ActivityPlay, AutoplayPlaysBothScenesToTheirEnds) {
    for (const char* seed : {"4", "11"}) {
        SCOPED_TRACE(seed);
        std::filesystem::remove_all(dir / "data");  // a first visit each time
        ASSERT_EQ(run(std::string("--autoplay --seed ") + seed + " --max-time 75"), 0)
            << file("out.txt");
        EXPECT_TRUE(traceEvents(file("t.jsonl"), "error").empty()) << file("out.txt");
        const auto l = loads();
        ASSERT_GE(l.size(), 4u);
        EXPECT_EQ(std::vector<int>(l.begin(), l.begin() + 4), (std::vector<int>{1, 2, 3, 4}));
    }
}

}  // namespace
