// Random play and the built-in player's second look.
#include <gtest/gtest.h>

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

const driver::PlayerRegistration stickyPlayer{
    "ReplanStart", [](Random&, Engine&) { return driver::commands("tap Door\n"); }};

TEST(BuiltInPlayer, LooksAgainWhenItsSceneDoesNotMoveOn) {
    TestGame g(true);
    StickyDoor::presses = 0;
    g.writeScene("ReplanStart", R"({"objects":[
      {"name":"Canvas","canvas":{}},
      {"name":"Door","parent":"Canvas","image":{"picture":"dot"},
       "button":{"onClick":[{"object":"Door","call":"StickyDoor.Push"}]},
       "behaviours":[{"class":"StickyDoor"}]}
    ]})");
    g.writeScene("ReplanNext", R"({"objects":[{"name":"Done"}]})");
    driver::Driver d(g.engine(), {"ReplanStart", {}});
    d.setAutoplay(1, 1);
    g.engine().openScene("ReplanStart");
    while (d.step() && g.engine().activeSceneName() != "ReplanNext" &&
           g.engine().time().unscaledTime() < 60) {
    }
    EXPECT_EQ(g.engine().activeSceneName(), "ReplanNext");
    EXPECT_EQ(StickyDoor::presses, 2);
    EXPECT_EQ(traceEvents(g.trace(), "replan").size(), 1u);
}

// Short sessions of random play from the title, each finished by the
// built-in player: no crash, no stall, and a seed plays the same game twice.
TEST(MonkeyPlay, SessionsEndWhereThePlayerFinishesAndASeedRepeats) {
    for (const char* seed : {"1", "2", "3", "4"}) {
        for (const char* network : {"on", "off"}) {
            GameBinary game;
            const GameRun r =
                game.run({"--network", network, "--monkey=3", "--events=300", "--seed", seed});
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

}  // namespace
