// The driver: scripts played through the real input path, references,
// state and inspect events, and the game binary's command line.
#include "platform/driver/Driver.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GameBinary.h"
#include "TestGame.h"
#include "core/SceneTable.h"
#include "platform/scene/Behaviour.h"

using namespace frock;
using nlohmann::json;

namespace {

// Presses, releases and choices land here in the order they happen. Behaviours made from the scene
// file hold no pointer to the test, so the log sits outside the fixture and SetUp has to empty it.
std::vector<std::string> gSeen;

class Grabber : public Behaviour {
  public:
    std::vector<ObjectRef> spots;
    ObjectRef partner;
    static int taps;
    static Vec3 lastDrag;
    // These names are what the scene's "fields" block fills and what references such as
    // DriverGrabber.spots[1] read, so renaming one breaks both.
    void bind(Fields& f) override {
        f("spots", spots);
        f("partner", partner);
    }
    void onPress() override { gSeen.push_back("press " + object().name()); }
    // The pointer is kept in screen units; turning it back into world units lets a test compare it
    // with the numbers in its script.
    void onDrag() override { lastDrag = game().camera().screenToWorld(game().input().pointer()); }
    void onRelease() override { gSeen.push_back("release " + object().name()); }
    // Reached through the scene's button, whose onClick names DriverGrabber.Choose and passes 2 as
    // n.
    void Choose(int n) {
        ++taps;
        gSeen.push_back("choose " + std::to_string(n));
    }
    static const Registered registration;
};
int Grabber::taps = 0;
Vec3 Grabber::lastDrag;
// Runs during static initialisation, so the name DriverGrabber is known before a scene asks for
// it. Buttons call the operations by name, and the stats turn up under "values" in a state event.
const Registered Grabber::registration = registerBehaviour<Grabber>("DriverGrabber")
                                             .op("Choose", &Grabber::Choose)
                                             .stat("taps", &Grabber::taps)
                                             .stat("lastDrag", &Grabber::lastDrag);

class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gSeen.clear();
        // Tool's partner is Tool itself, and its spots list holds one active and one inactive
        // object, so references can be tried against both. Pick is the one button, and its click
        // carries the argument 2.
        game.writeScene("Play", R"({"objects":[
          {"name":"Tool","position":[1,1],"sprite":{"picture":"dot"},"colliders":[{"type":"box"}],
           "behaviours":[{"class":"DriverGrabber","fields":{"spots":["Spot A","Hidden"],"partner":"Tool"}}]},
          {"name":"Spot A","tag":"Spot","position":[-2,0]},
          {"name":"Hidden","tag":"Spot","active":false},
          {"name":"Canvas","canvas":{}},
          {"name":"Pick","parent":"Canvas","position":[3,-2],"image":{"picture":"dot"},
           "button":{"onClick":[{"object":"Tool","call":"DriverGrabber.Choose","arg":2}]}}
        ]})");
        game.open("Play");
    }
    // Runs a whole script against the fixture's game. A failed ASSERT here leaves only this
    // helper, not the test that called it, so the test's own checks still run.
    void play(const std::string& text) {
        auto parsed = driver::parseScript(text);
        ASSERT_TRUE(std::holds_alternative<driver::Script>(parsed));
        driver::Driver d(game.engine(), {"Play", {}});
        d.setScript(std::get<driver::Script>(parsed));
        while (d.step()) {
        }
    }
    TestGame game{true};
};

// The first tap finds Pick by what its button calls, the last by its name, so both add the same
// "choose 2". The drag ends at world point (-1, 0.5), which the last onDrag call records.
TEST_F(DriverTest, TapPressDragAndReleaseGoThroughTheFinger) {
    play("tap #DriverGrabber.Choose:2\npress Tool\ndrag -1 0.5 0.5\nrelease\ntap Pick\n");
    EXPECT_EQ(gSeen,
              (std::vector<std::string>{"choose 2", "press Tool", "release Tool", "choose 2"}));
    EXPECT_NEAR(Grabber::lastDrag.x, -1, 1e-3);
    EXPECT_NEAR(Grabber::lastDrag.y, 0.5, 1e-3);
}

// One finger: a press while the finger is still down lifts it first, so the
// tool it held is let go (and glides home) before the next press lands.
TEST_F(DriverTest, APressWhileTheFingerIsDownLetsGoFirst) {
    play("press Tool\ndrag -1 0.5 0.3\ntap Pick\n");
    EXPECT_EQ(gSeen, (std::vector<std::string>{"press Tool", "release Tool", "choose 2"}));
}

TEST_F(DriverTest, OrbitTurnsTheFingerAboutItsTarget) {
    play("press 1 0\norbit \"Spot A\" 90 0.5\nstate\nquit\n");
    // Start (1,0) is 3 from Spot A at (-2,0); a quarter turn ends at (-2,3).
    // The press lands on nothing, so the last drag value is untouched;
    // read the finger instead.
    const Vec3 f = game.engine().camera().screenToWorld(game.engine().input().pointer());
    EXPECT_NEAR(f.x, -2, 1e-3);
    // A turn the other way would end at (-2,-3), so the sign of y fixes the direction.
    EXPECT_NEAR(f.y, 3, 1e-3);
}

TEST_F(DriverTest, ReferencesResolveByEveryForm) {
    driver::Driver d(game.engine(), {"Play", {}});
    // Hidden is inactive: its plain name finds nothing, yet spots[1] and tag:Spot[1] reach it.
    // Indexes count from zero, so [2] is one past the end of both two-entry lists. A list without
    // an index, or a call whose argument is wrong or left out, gives nothing.
    struct Case {
        const char* ref;
        const char* object;  // null: nothing
    } cases[] = {
        {"Tool", "Tool"},
        {"\"Spot A\"", "Spot A"},
        {"Hidden", nullptr},
        {"DriverGrabber.spots[1]", "Hidden"},
        {"DriverGrabber.spots[2]", nullptr},
        {"DriverGrabber.partner", "Tool"},
        {"DriverGrabber.spots", nullptr},
        {"@DriverGrabber", "Tool"},
        {"tag:Spot[1]", "Hidden"},
        {"tag:Spot[2]", nullptr},
        {"#DriverGrabber.Choose:2", "Pick"},
        {"#DriverGrabber.Choose:3", nullptr},
        {"#DriverGrabber.Choose", nullptr},
    };
    for (const Case& c : cases) {
        // resolve takes a parsed reference, so each one goes through the script parser as the
        // operand of an inspect command.
        auto parsed = driver::parseScript(std::string("inspect ") + c.ref + "\n");
        ASSERT_TRUE(std::holds_alternative<driver::Script>(parsed)) << c.ref;
        Object* o = d.resolve(*std::get<driver::Script>(parsed).commands[0].ref);
        if (c.object)
            EXPECT_TRUE(o && o->name() == c.object) << c.ref;
        else
            EXPECT_EQ(o, nullptr) << c.ref;
    }
}

TEST_F(DriverTest, StateAndInspectWriteTheirEventsAndMissedStepsAreErrors) {
    // Inspecting what is not there is a probe (found: false); tapping it is a
    // step that failed.
    play("tap Pick\nstate\ninspect Tool\ninspect Nobody\ntap Nobody\nwait 0.5\n");
    const std::string t = game.trace();
    auto states = traceEvents(t, "state");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["values"]["DriverGrabber.taps"], 1);
    // A tap on Pick drags nothing that carries a Grabber, so the vector is still zero; it is
    // written as an array of three numbers.
    EXPECT_EQ(states[0]["values"]["DriverGrabber.lastDrag"], json::array({0.0, 0.0, 0.0}));
    auto inspects = traceEvents(t, "inspect");
    ASSERT_EQ(inspects.size(), 2u);
    EXPECT_EQ(inspects[0]["found"], true);
    EXPECT_EQ(inspects[0]["position"], json::array({1.0, 1.0, 0.0}));
    EXPECT_EQ(inspects[0]["alpha"], 255);
    EXPECT_EQ(inspects[0]["sprite"], "dot");
    // Tool has a sprite but no image, so there is no fill to report.
    EXPECT_TRUE(inspects[0]["fill"].is_null());
    EXPECT_EQ(inspects[1]["found"], false);
    auto errors = traceEvents(t, "error");
    // Only "tap Nobody", the fifth line, counts; "inspect Nobody" on the fourth adds no error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["text"].get<std::string>().find("line 5"), std::string::npos);
    // wait 0.5 ran its 30 frames after the two of the tap.
    EXPECT_EQ(game.engine().time().frame(), 2 + 2 + 30 - 1 + 0);
}

// The game binary itself, as CI and a developer run it.
TEST(GameBinaryRun, HeadlessRunReachesTheMenuThroughTheLoadingScreen) {
    GameBinary game;
    const GameRun r = game.run({}, "wait 4\nstate\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.sceneNames(),
              (std::vector<std::string>{"TitleScene", "LoadingScene", "1.MainScene"}));
    EXPECT_EQ(r.events("ads").size(), 0u);
    EXPECT_EQ(r.events("state").size(), 1u);
    EXPECT_EQ(r.events("quit").size(), 1u);
    int lines = 0;
    for (const json& l : r.events("log"))
        lines += l["text"] == ".....................Loading The Desired Scene.....................";
    EXPECT_EQ(lines, 1);
}

TEST(GameBinaryRun, SameScriptAndSeedGiveTheSameTrace) {
    GameBinary game;
    const std::string shots = (game.dir() / "shots").string();
    std::vector<GameRun> runs;
    for (int i = 0; i < 2; ++i) {
        // Called before each run, so that data saved by the first cannot make the second trace
        // differ.
        game.freshData();
        runs.push_back(game.run({"--seed", "5", "--screenshot-dir", shots},
                                "wait 2.5\nshot title\nwait 1.5\nstate\nquit\n"));
        ASSERT_EQ(runs.back().status, 0) << runs.back().err;
    }
    // Two empty traces would compare equal, so that is ruled out first.
    ASSERT_FALSE(runs[0].trace.empty());
    EXPECT_EQ(runs[0].trace, runs[1].trace);
    EXPECT_TRUE(std::filesystem::exists(game.dir() / "shots" / "title.png"));
}

TEST(GameBinaryRun, BadOptionsAndScriptLinesExitWithTwoAndSayWhereOnStderr) {
    GameBinary game;
    GameRun r = game.runExactly({"--headless", "--network", "maybe"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--network"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    // The first line is valid and the second is not. The whole script is parsed before anything
    // runs, so the valid wait leaves no trace either.
    r = game.run({}, "wait 1\nfly away\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_TRUE(r.trace.empty()) << "a script that does not parse never starts the game";
    r = game.runExactly({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--autoplay"), std::string::npos) << r.out;
}

TEST(GameBinaryRun, AutoplayGoesFromTitleThroughTheMenuAndTheSelectionAndQuits) {
    GameBinary game;
    const GameRun r = game.run({"--autoplay", "--max-time", "30"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto names = r.sceneNames();
    // Must stop the test when it fails: begin() + 5 below would run past the end of a shorter
    // list.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"TitleScene", "LoadingScene", "1.MainScene", "LoadingScene",
                                        "2.LevelSelectionScene"}));
    EXPECT_EQ(r.events("quit").size(), 1u);
}

// A whole run goes from the title all the way round the game, the dressing
// room's buttons leading back to the menu or the selection; the next run
// starts afresh from the title.
TEST(GameBinaryRun, AutoplayPlaysWholeRunsRoundTheGame) {
    GameBinary game;
    const GameRun r = game.run(
        {"--autoplay=2", "--seed", "3", "--max-time", "1500", "--network", "on", "--ads", "house"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.events("error").empty()) << r.err;
    const auto complete = r.events("run_complete");
    ASSERT_EQ(complete.size(), 2u);
    for (const auto& c : complete)
        EXPECT_TRUE(c["scene"] == "1.MainScene" || c["scene"] == "2.LevelSelectionScene") << c;
    int titles = 0;
    for (const std::string& s : r.sceneNames()) titles += s == "TitleScene";
    EXPECT_EQ(titles, 2);
    // Each run asks for every scene in turn, then for the menu or the selection.
    std::vector<std::vector<int>> runs(1);
    for (int n : r.sceneNumbers()) {
        runs.back().push_back(n);
        if (n == 10 || (n == 1 && runs.back().size() > 1)) runs.emplace_back();
    }
    runs.pop_back();
    ASSERT_EQ(runs.size(), 2u) << r.err;
    for (auto run : runs) {
        const int last = run.back();
        run.pop_back();
        EXPECT_EQ(run, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_TRUE(last == 10 || last == 1) << last;
    }
    EXPECT_EQ(r.events("quit").size(), 1u);
}

// A game that cannot go all the way round says where it stopped and fails.
TEST(GameBinaryRun, AutoplayFailsWithALineWhenASceneCannotBeOpened) {
    GameBinary game;
    const auto assets = game.dir() / "assets";
    // The scene is deleted from a copy, so the assets the other tests use stay whole.
    std::filesystem::copy(FROCK_TEST_ASSETS, assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "scenes" / "CuttingScene.json");
    const GameRun r =
        game.run({"--autoplay=3", "--seed", "1", "--max-time", "600", "--assets", assets.string()});
    // A run that failed gives 1, unlike the 2 for bad options or scripts.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the run cannot go on"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("CuttingScene.json"), std::string::npos) << r.err;
    EXPECT_TRUE(r.events("run_complete").empty());
    // Even the failed run ends through the normal quit, once.
    EXPECT_EQ(r.events("quit").size(), 1u);
}

}  // namespace

// A script given to an engine that has run a while already (a benchmark
// playing part after part) is not stuck from its first frame: the watchdog
// counts from the driver's start.
TEST_F(DriverTest, ADriverStartedLateInARunIsNotTakenForStuck) {
    game.seconds(driver::Driver::kWatchdogSeconds + 5);
    auto parsed = driver::parseScript("wait 1\ntap Pick\n");
    ASSERT_TRUE(std::holds_alternative<driver::Script>(parsed));
    driver::Driver d(game.engine(), {"Play", {}});
    d.setScript(std::get<driver::Script>(parsed));
    const int before = Grabber::taps;
    EXPECT_EQ(d.run(), 0);
    EXPECT_EQ(Grabber::taps, before + 1) << "the script was played to its end";
}
