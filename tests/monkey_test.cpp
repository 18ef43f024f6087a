// Random play and the built-in player's second look.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "GameBinary.h"
#include "TestGame.h"
#include "platform/driver/Autoplay.h"
#include "platform/driver/Driver.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

using namespace frock;

namespace {

// A door that sticks: the first press does nothing, the second opens the
// next scene. A player that pressed once and gave up would wait for ever.
class StickyDoor : public Behaviour {
  public:
    static int presses;
    static const Registered registration;
    void Push() {
        if (++presses == 2) game().openScene("ReplanNext");
    }
};
int StickyDoor::presses = 0;
const Registered StickyDoor::registration =
    registerBehaviour<StickyDoor>("StickyDoor").op("Push", &StickyDoor::Push);

const driver::PlayerRegistration stickyPlayer{"ReplanStart", [](Random&, Engine&) {
                                                  driver::Plan p;
                                                  p.tap("Door");
                                                  return p;
                                              }};

// A player's command that finds nothing (a button a child's dialog hid) is a
// miss the player gets over by looking again, not a failure of the run.
const driver::PlayerRegistration missingPlayer{"MissStart", [](Random&, Engine& e) {
                                                   driver::Plan p;
                                                   if (e.world().find("Gone"))
                                                       p.wait(0.5).tap("Gone");
                                                   else
                                                       p.tap("Door");
                                                   return p;
                                               }};

// A scene with the sticky door (and an object "Gone" to take away), leading
// to "ReplanNext"; the built-in player plays it from its start.
class StickyScene : public ::testing::Test {
  protected:
    void open(const std::string& scene, int pressesLeft) {
        StickyDoor::presses = 2 - pressesLeft;
        g.writeScene(scene, R"({"objects":[
          {"name":"Gone"},
          {"name":"Canvas","canvas":{}},
          {"name":"Door","parent":"Canvas","image":{"picture":"dot"},
           "button":{"onClick":[{"object":"Door","call":"StickyDoor.Push"}]},
           "behaviours":[{"class":"StickyDoor"}]}
        ]})");
        g.writeScene("ReplanNext", R"({"objects":[{"name":"Done"}]})");
        driver_ = std::make_unique<driver::Driver>(g.engine(), driver::Driver::Hooks{scene, {}});
        driver_->setAutoplay(1, 1);
        g.engine().openScene(scene);
    }
    // Until the door opens, or a minute.
    void playOn() {
        while (driver_->step() && g.engine().activeSceneName() != "ReplanNext" &&
               g.engine().time().unscaledTime() < 60) {
        }
    }
    TestGame g{true};
    std::unique_ptr<driver::Driver> driver_;
};

TEST_F(StickyScene, ThePlayerLooksAgainWhenItsSceneDoesNotMoveOn) {
    open("ReplanStart", 2);
    playOn();
    EXPECT_EQ(g.engine().activeSceneName(), "ReplanNext");
    EXPECT_EQ(StickyDoor::presses, 2);
    EXPECT_EQ(traceEvents(g.trace(), "replan").size(), 1u);
}

TEST_F(StickyScene, AMissIsTracedAndThePlayerLooksAgain) {
    open("MissStart", 1);
    for (int i = 0; i < 10; ++i) driver_->step();  // the player has looked and waits
    ASSERT_NE(g.find("Gone"), nullptr);
    g.find("Gone")->remove();  // goes before the player's tap lands
    playOn();
    EXPECT_EQ(g.engine().activeSceneName(), "ReplanNext");
    const std::string trace = g.trace();
    EXPECT_EQ(traceEvents(trace, "player_miss").size(), 1u);
    EXPECT_EQ(traceEvents(trace, "replan").size(), 1u);
    EXPECT_EQ(driver_->run(), 0) << "a miss is no failure";
}

// Short sessions of random play from the title, each finished by the
// built-in player: no crash, no stall, and a seed plays the same game twice.
TEST(MonkeyPlay, SessionsEndWhereThePlayerFinishesAndASeedRepeats) {
    for (const char* seed : {"1", "2", "3", "4"}) {
        for (const char* network : {"on", "off"}) {
            GameBinary game;
            const GameRun r = game.run({"--network", network, "--ads", "house", "--monkey=3",
                                        "--events=300", "--seed", seed});
            EXPECT_EQ(r.status, 0) << "seed " << seed << ", network " << network << ": " << r.err;
            EXPECT_EQ(r.events("monkey_session_end").size(), 3u) << "seed " << seed;
        }
    }
    GameBinary a, b;
    const GameRun first = a.run({"--monkey=2", "--events=200", "--seed", "9"});
    const GameRun second = b.run({"--monkey=2", "--events=200", "--seed", "9"});
    EXPECT_EQ(first.sceneNames(), second.sceneNames());
    ASSERT_FALSE(first.trace.empty());
    ASSERT_FALSE(second.trace.empty());
    EXPECT_EQ(first.trace.back()["frame"], second.trace.back()["frame"]);
}

// The built-in player handed its scene half played, as random play leaves
// it: it must see what is done, where the tools lie and whether one is
// still held, and play on through the finger to the next scene, aiming
// only at what is on screen and needing no second look.
struct HalfPlayed {
    const char* name;
    std::function<void(TestGame&)> play;
};

void finishesFromEach(const std::string& scene, const std::vector<HalfPlayed>& cases,
                      int nextNumber) {
    for (const HalfPlayed& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame g;
        g.open(scene);
        c.play(g);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        ASSERT_EQ(g.engine().activeSceneName(), scene);
        driver::Driver d(g.engine(), {scene, {}});
        d.setMonkey(1, 0, 7);  // no random events: the player takes over at once
        while (d.step()) {
        }
        const std::string trace = g.trace();
        for (const char* ev : {"error", "player_miss"})
            for (const auto& e : traceEvents(trace, ev)) ADD_FAILURE() << e["text"];
        EXPECT_TRUE(traceEvents(trace, "replan").empty());
        const auto loads = traceEvents(trace, "load_scene");
        EXPECT_EQ(loads.size(), 1u);
        if (!loads.empty()) {
            EXPECT_EQ(loads[0]["number"], nextNumber);
        }
    }
}

// Where a world tool lands when dragged to lie under a button.
Vec3 under(TestGame& g, const std::string& button) {
    return g.engine().camera().screenToWorld(g.engine().screenPointOf(*g.find(button)));
}

namespace cloth {
void chosen(TestGame& g) {
    g.tap("Cloth 1");
    g.seconds(1.2);
}
void tapeOut(TestGame& g) {
    chosen(g);
    g.tap("BtnTape");
}
void tapePulled(TestGame& g) {
    tapeOut(g);
    g.press("TapeRoll");
    g.dragTo({-3.3f, -2.35f, 0}, 30);
    g.release();
    g.tap("BtnRubber");
}
Vec3 segment(TestGame& g, int i) {
    return g.find("Segment " + std::to_string(i))->position();
}
void traced(TestGame& g) {
    tapePulled(g);
    g.press("Rubber");
    g.dragTo(segment(g, 1), 20);
    g.dragTo(segment(g, 8), 40);
    g.release();
    g.settle();
}
// The scissors cut with their blade tips, 0.45 left of their middle.
Vec3 cutting(TestGame& g, int m) {
    return g.find("Marker " + std::to_string(m))->position() + Vec3{0.45f, 0, 0};
}
void twoMarkersCut(TestGame& g) {
    traced(g);
    g.frames(1);
    g.tap("BtnScissors");
    g.press("Scissors");
    const Vec3 second = cutting(g, 2);
    g.dragTo(cutting(g, 1), 30);
    g.dragTo(second, 20);
}
}  // namespace cloth

TEST(BuiltInPlayer, FinishesTheClothLayoutFromWhereverItWasLeft) {
    finishesFromEach(
        "3.TailorShopScene",
        {
            {"just opened", [](TestGame&) {}},
            {"a cloth still rolling in",
             [](TestGame& g) {
                 g.tap("Cloth 3");
                 g.frames(20);
             }},
            {"a cloth chosen", cloth::chosen},
            {"the tape out", cloth::tapeOut},
            {"the tape pulled half way and held",
             [](TestGame& g) {
                 cloth::tapeOut(g);
                 g.press("TapeRoll");
                 g.dragTo({0, -2.35f, 0}, 20);
             }},
            {"the tape pulled", cloth::tapePulled},
            {"three segments rubbed, the rubber still held",
             [](TestGame& g) {
                 cloth::tapePulled(g);
                 g.press("Rubber");
                 g.dragTo(cloth::segment(g, 1), 20);
                 g.dragTo(cloth::segment(g, 3), 20);
             }},
            // A press that began while another was still held (which only a
            // driven finger can do) takes the rubber's release with it: the
            // rubber stays under a cloth button, which takes a press on its
            // middle.
            {"the rubber left under a cloth button",
             [](TestGame& g) {
                 cloth::tapePulled(g);
                 g.press("Rubber");
                 g.dragTo(under(g, "Cloth 4"), 20);
                 g.press(Vec3{-4, -3, 0});
                 g.release();
                 g.settle();
                 EXPECT_NEAR(distance(g.find("Rubber")->position(), under(g, "Cloth 4")), 0, 1e-3f);
             }},
            {"the line traced", cloth::traced},
            {"two markers cut, the scissors still held", cloth::twoMarkersCut},
            {"two markers cut, the scissors let go under a cloth button",
             [](TestGame& g) {
                 cloth::twoMarkersCut(g);
                 g.dragTo(under(g, "Cloth 2"), 20);
                 g.release();
             }},
            {"the cut piece shown",
             [](TestGame& g) {
                 cloth::twoMarkersCut(g);
                 g.dragTo(cloth::cutting(g, 7), 60);
                 g.release();
                 g.frames(2);
                 EXPECT_TRUE(g.usable("BtnNext"));
             }},
        },
        3);
}

namespace machine {
// Grips the wrench's handle where it rests, straight left of its pivot, and
// takes the finger round it by `degrees` (negative: clockwise) in 5 degree
// steps.
void turn(TestGame& g, float degrees, bool letGo = true) {
    const Vec3 pivot = g.find("Wrench")->position();
    auto finger = [&](float deg) {
        const float rad = deg * 3.14159265f / 180;
        return pivot + Vec3{0.9f * std::cos(rad), 0.9f * std::sin(rad), 0};
    };
    const float start = 180;
    g.press(finger(start));
    for (int i = 1; i <= static_cast<int>(std::fabs(degrees) / 5); ++i)
        g.moveTo(finger(start + std::copysign(5.0f * static_cast<float>(i), degrees)));
    if (letGo) g.release();
}
void onNut(TestGame& g, int n) {
    g.press("Wrench");
    g.dragTo(g.find("ln" + std::to_string(n))->position(), 12);
    g.release();
    g.seconds(0.6);
}
void nutsOff(TestGame& g, int count) {
    g.tap("BtnWrench");
    for (int n = 1; n <= count; ++n) {
        onNut(g, n);
        turn(g, -350);
        g.frames(2);
    }
}
void lidOff(TestGame& g) {
    nutsOff(g, 4);
    g.seconds(1.1);
}
void soldered(TestGame& g) {
    lidOff(g);
    g.tap("BtnSolder");
    g.press("SolderingIron");
    g.dragTo(g.find("Crack")->position() + Vec3{0.8f, 0, 0}, 12);
    g.release();
    g.seconds(1.6);
}
void gearChanged(TestGame& g) {
    soldered(g);
    g.tap("BtnGear");
    g.seconds(1.1);
}
void gearFitted(TestGame& g) {
    gearChanged(g);
    g.dragAndDrop("NewGear", g.find("BoxCollider")->position());
}
void started(TestGame& g) {
    gearFitted(g);
    g.tap("Switch");
}
void twoNutsBack(TestGame& g) {
    started(g);
    g.seconds(2.1);
    g.tap("BtnWrench");
    for (int n : {3, 1}) {
        onNut(g, n);
        turn(g, 350);
        g.frames(2);
    }
}
}  // namespace machine

TEST(BuiltInPlayer, FinishesTheMachineRepairFromWhereverItWasLeft) {
    finishesFromEach("7.MiniGame",
                     {
                         {"just opened", [](TestGame&) {}},
                         {"the wrench out", [](TestGame& g) { g.tap("BtnWrench"); }},
                         {"a nut half turned, the wrench still held",
                          [](TestGame& g) {
                              g.tap("BtnWrench");
                              machine::onNut(g, 2);
                              machine::turn(g, -150, false);
                          }},
                         {"a nut half turned and given up",
                          [](TestGame& g) {
                              g.tap("BtnWrench");
                              machine::onNut(g, 2);
                              machine::turn(g, -150);
                              g.tap("BtnWrench");
                          }},
                         {"two nuts off", [](TestGame& g) { machine::nutsOff(g, 2); }},
                         {"the lid sliding off", [](TestGame& g) { machine::nutsOff(g, 4); }},
                         {"the lid off", machine::lidOff},
                         {"the crack soldered", machine::soldered},
                         {"the cracked gear on its way out",
                          [](TestGame& g) {
                              machine::soldered(g);
                              g.tap("BtnGear");
                          }},
                         {"the gear changed", machine::gearChanged},
                         {"the new gear held half way",
                          [](TestGame& g) {
                              machine::gearChanged(g);
                              g.press("NewGear");
                              g.dragTo({1, 1, 0}, 10);
                          }},
                         {"the new gear fitted", machine::gearFitted},
                         {"the lamps put out, the new gear fitted",
                          [](TestGame& g) {
                              g.tap("Switch");
                              machine::gearFitted(g);
                          }},
                         {"the machine started, the lid closing", machine::started},
                         {"two nuts back on", machine::twoNutsBack},
                         {"all four nuts back on",
                          [](TestGame& g) {
                              machine::twoNutsBack(g);
                              for (int n : {2, 4}) {
                                  machine::onNut(g, n);
                                  machine::turn(g, 350);
                                  g.frames(2);
                              }
                              EXPECT_TRUE(g.usable("BtnNext"));
                          }},
                     },
                     4);
}

}  // namespace
