// The driver: scripts played through the real input path, references,
// state and inspect events, and the game binary's command line.
#include "platform/driver/Driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "TestGame.h"
#include "platform/scene/Behaviour.h"

using namespace frock;
using nlohmann::json;

namespace {

std::vector<std::string> gSeen;

class Grabber : public Behaviour {
  public:
    std::vector<ObjectRef> spots;
    ObjectRef partner;
    static int taps;
    static Vec3 lastDrag;
    void bind(Fields& f) override {
        f("spots", spots);
        f("partner", partner);
    }
    void onPress() override { gSeen.push_back("press " + object().name()); }
    void onDrag() override { lastDrag = game().camera().screenToWorld(game().input().pointer()); }
    void onRelease() override { gSeen.push_back("release " + object().name()); }
    void Choose(int n) {
        ++taps;
        gSeen.push_back("choose " + std::to_string(n));
    }
    static const Registered registration;
};
int Grabber::taps = 0;
Vec3 Grabber::lastDrag;
const Registered Grabber::registration = registerBehaviour<Grabber>("DriverGrabber")
                                             .op("Choose", &Grabber::Choose)
                                             .stat("taps", &Grabber::taps)
                                             .stat("lastDrag", &Grabber::lastDrag);

class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gSeen.clear();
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

TEST_F(DriverTest, TapPressDragAndReleaseGoThroughTheFinger) {
    play("tap #DriverGrabber.Choose:2\npress Tool\ndrag -1 0.5 0.5\nrelease\ntap Pick\n");
    EXPECT_EQ(gSeen,
              (std::vector<std::string>{"choose 2", "press Tool", "release Tool", "choose 2"}));
    EXPECT_NEAR(Grabber::lastDrag.x, -1, 1e-3);
    EXPECT_NEAR(Grabber::lastDrag.y, 0.5, 1e-3);
}

TEST_F(DriverTest, OrbitTurnsTheFingerAboutItsTarget) {
    play("press 1 0\norbit \"Spot A\" 90 0.5\nstate\nquit\n");
    // Start (1,0) is 3 from Spot A at (-2,0); a quarter turn ends at (-2,3).
    // The press lands on nothing, so the last drag value is untouched;
    // read the finger instead.
    const Vec3 f = game.engine().camera().screenToWorld(game.engine().input().pointer());
    EXPECT_NEAR(f.x, -2, 1e-3);
    EXPECT_NEAR(f.y, 3, 1e-3);
}

TEST_F(DriverTest, ReferencesResolveByEveryForm) {
    driver::Driver d(game.engine(), {"Play", {}});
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
    EXPECT_EQ(states[0]["values"]["DriverGrabber.lastDrag"], json::array({0.0, 0.0, 0.0}));
    auto inspects = traceEvents(t, "inspect");
    ASSERT_EQ(inspects.size(), 2u);
    EXPECT_EQ(inspects[0]["found"], true);
    EXPECT_EQ(inspects[0]["position"], json::array({1.0, 1.0, 0.0}));
    EXPECT_EQ(inspects[0]["alpha"], 255);
    EXPECT_EQ(inspects[0]["sprite"], "dot");
    EXPECT_TRUE(inspects[0]["fill"].is_null());
    EXPECT_EQ(inspects[1]["found"], false);
    auto errors = traceEvents(t, "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["text"].get<std::string>().find("line 5"), std::string::npos);
    // wait 0.5 ran its 30 frames after the two of the tap.
    EXPECT_EQ(game.engine().time().frame(), 2 + 2 + 30 - 1 + 0);
}

// The game binary itself, as CI and a developer run it.
class BinaryTest : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("frock-bin-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    int run(const std::string& args) {
        const std::string cmd = std::string("'") + FROCK_GAME_BINARY + "' " + args + " >'" +
                                (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string file(const std::string& name) {
        std::ifstream in(dir / name);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void script(const std::string& text) { std::ofstream(dir / "s.txt") << text; }
};

TEST_F(BinaryTest, HeadlessRunReachesTheMenuThroughTheLoadingScreen) {
    script("wait 4\nstate\nquit\n");
    ASSERT_EQ(run("--headless --network off --data-dir '" + dir.string() + "/data' --script '" +
                  (dir / "s.txt").string() + "' --trace '" + (dir / "t.jsonl").string() + "'"),
              0)
        << file("out.txt");
    const std::string t = file("t.jsonl");
    auto scenes = traceEvents(t, "scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0]["name"], "TitleScene");
    EXPECT_EQ(scenes[1]["name"], "LoadingScene");
    EXPECT_EQ(scenes[2]["name"], "1.MainScene");
    EXPECT_EQ(traceEvents(t, "ads").size(), 0u);
    EXPECT_EQ(traceEvents(t, "state").size(), 1u);
    EXPECT_EQ(traceEvents(t, "quit").size(), 1u);
    int lines = 0;
    for (const json& l : traceEvents(t, "log"))
        lines += l["text"] == ".....................Loading The Desired Scene.....................";
    EXPECT_EQ(lines, 1);
}

TEST_F(BinaryTest, SameScriptAndSeedGiveTheSameTrace) {
    script("wait 2.5\nshot title\nwait 1.5\nstate\nquit\n");
    for (const char* name : {"a.jsonl", "b.jsonl"}) {
        std::filesystem::remove_all(dir / "data");
        ASSERT_EQ(run("--headless --seed 5 --network off --data-dir '" + dir.string() +
                      "/data' --screenshot-dir '" + dir.string() + "/shots' --script '" +
                      (dir / "s.txt").string() + "' --trace '" + (dir / name).string() + "'"),
                  0)
            << file("out.txt");
    }
    EXPECT_EQ(file("a.jsonl"), file("b.jsonl"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shots" / "title.png"));
}

TEST_F(BinaryTest, BadOptionsAndScriptLinesExitWithTwoAndSayWhere) {
    EXPECT_EQ(run("--headless --network maybe"), 2);
    EXPECT_NE(file("out.txt").find("--network"), std::string::npos);
    script("wait 1\nfly away\n");
    EXPECT_EQ(run("--headless --script '" + (dir / "s.txt").string() + "'"), 2);
    EXPECT_NE(file("out.txt").find("line 2"), std::string::npos);
    EXPECT_EQ(run("--help"), 0);
}

TEST_F(BinaryTest, AutoplayGoesFromTitleThroughTheMenuAndTheSelectionAndQuits) {
    ASSERT_EQ(run("--headless --autoplay --max-time 30 --network off --data-dir '" + dir.string() +
                  "/data' --trace '" + (dir / "t.jsonl").string() + "'"),
              0);
    std::vector<std::string> names;
    for (const json& s : traceEvents(file("t.jsonl"), "scene")) names.push_back(s["name"]);
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"TitleScene", "LoadingScene", "1.MainScene", "LoadingScene",
                                        "2.LevelSelectionScene"}));
    EXPECT_EQ(traceEvents(file("t.jsonl"), "quit").size(), 1u);
}

}  // namespace

namespace {
TEST_F(BinaryTest, AutoplayPlaysEachRunAsFarAsTheGameGoesThenStartsAfresh) {
    ASSERT_EQ(run("--headless --autoplay=2 --seed 3 --max-time 600 --network on --data-dir '" +
                  dir.string() + "/data' --trace '" + (dir / "t.jsonl").string() + "'"),
              0);
    const std::string t = file("t.jsonl");
    int titles = 0;
    for (const json& s : traceEvents(t, "scene")) titles += s["name"] == "TitleScene";
    EXPECT_EQ(titles, 2);
    // Each run reaches the end of the scenes there are and asks for the next.
    int lastAsked = 0;
    for (const json& l : traceEvents(t, "load_scene")) lastAsked += l["number"] == 4;
    EXPECT_EQ(lastAsked, 2);
    auto quits = traceEvents(t, "quit");
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_LT(quits[0]["t"].get<double>(), 600.0);
}
}  // namespace
