// The machine repair on its real scene, played with the finger: the tools
// pressed, dragged and let go (their glides home included), the wrench
// turned round its nut, the buttons and the switch pressed in and out of
// turn.
#include <gtest/gtest.h>

#include <cmath>

#include "HintHands.h"
#include "TestGame.h"
#include "scenes/machinerepair/MachineRepairing.h"
#include "scenes/machinerepair/WrenchCollided.h"
#include "tools/Drag.h"
#include "tools/handleRotation.h"

using namespace frock;

namespace {

class MiniGame : public ::testing::Test {
  protected:
    TestGame g;
    MachineRepairing* repair = nullptr;
    Object* wrench = nullptr;

    void SetUp() override {
        g.open("7.MiniGame");
        ASSERT_EQ(g.engine().lastSceneError(), "");
        repair = g.find("Workshop")->get<MachineRepairing>();
        wrench = g.find("Wrench");
        ASSERT_TRUE(repair && wrench);
    }
    Vec3 at(const std::string& name) { return g.find(name)->position(); }
    static std::string nut(int n) { return "ln" + std::to_string(n + 1); }
    int drags(const Object& o) {
        int n = 0;
        for (const auto& b : o.behaviours()) n += !b->detached() && b->className() == "Drag";
        return n;
    }
    void expectAt(const Object& o, Vec3 p, float tol = 1e-3f) {
        EXPECT_NEAR(o.position().x, p.x, tol) << o.name();
        EXPECT_NEAR(o.position().y, p.y, tol) << o.name();
    }

    // Drags the wrench from where it lies onto nut n and lets go.
    void putWrenchOn(int n) {
        g.press("Wrench");
        g.dragTo(at(nut(n)), 12);
        g.release();
    }
    // Grips the wrench's handle where it rests, straight left of its pivot,
    // and takes the finger round the pivot by `degrees` (negative:
    // clockwise) in 5 degree steps; lets go unless told to hold on.
    void turn(float degrees, bool letGo = true) {
        const Vec3 pivot = wrench->position();
        const float start = 180;
        const float r = 0.9f;
        auto finger = [&](float deg) {
            const float rad = deg * 3.14159265f / 180;
            return Vec3{pivot.x + r * std::cos(rad), pivot.y + r * std::sin(rad), 0};
        };
        g.press(finger(start));
        const int steps = static_cast<int>(std::fabs(degrees) / 5);
        for (int i = 1; i <= steps; ++i) g.moveTo(finger(start + std::copysign(5.0f * i, degrees)));
        if (letGo) g.release();
    }
    // On the nut, the handle comes after half a second; then the turn.
    void nutTurned(int n, bool clockwise) {
        putWrenchOn(n);
        g.seconds(0.55);
        ASSERT_TRUE(wrench->get<handleRotation>()) << nut(n);
        turn(clockwise ? -350 : 350);
        g.frames(2);
    }
    void nutsOff() {
        g.tap("BtnWrench");
        for (int n = 0; n < 4; ++n) nutTurned(n, true);
        g.seconds(1.1);  // the lid slides away
    }
    void soldered() {
        g.tap("BtnSolder");
        // The iron's hot tip is 0.8 left of its middle.
        g.press("SolderingIron");
        g.dragTo(at("Crack") + Vec3{0.8f, 0, 0}, 12);
        g.release();
        g.settle();
    }
    void gearChanged() {
        g.tap("BtnGear");
        g.seconds(1.1);
    }
    void repaired() {
        nutsOff();
        soldered();
        gearChanged();
        g.dragAndDrop("NewGear", at("BoxCollider"));
    }
};

TEST_F(MiniGame, StartsWithOnlyTheWrenchButtonAndTheSwitchUsable) {
    EXPECT_TRUE(MachineRepairing::clockwise);
    EXPECT_EQ(MachineRepairing::fix, 0);
    EXPECT_TRUE(g.usable("BtnWrench"));
    EXPECT_TRUE(g.usable("Switch"));
    for (const char* b : {"BtnSolder", "BtnNext"}) EXPECT_FALSE(g.usable(b));
    EXPECT_EQ(g.find("BtnGear"), nullptr) << "no gear-change button over the lid";
    for (const char* t : {"Wrench", "SolderingIron", "NewGear", "Arrow 1"})
        EXPECT_EQ(g.alpha(t), 0);
    // Transparent tools are out of the finger's reach, the new gear above all.
    EXPECT_EQ(g.engine().pickAt(g.screenOf({0, 0, 0})), nullptr);
}

// The whole repair as a child plays it, in order.
TEST_F(MiniGame, TheRepairPlayedThroughToTheNextScene) {
    g.tap("BtnWrench");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g.alpha(i ? "Indicator (" + std::to_string(i) + ")" : "Indicator"), 255);
    EXPECT_EQ(g.alpha("Wrench"), 255);

    putWrenchOn(2);
    EXPECT_EQ(drags(*wrench), 0) << "it stops following the finger";
    EXPECT_EQ(g.find("Indicator (2)"), nullptr);
    EXPECT_EQ(g.alpha("Arrow 3"), 255);
    EXPECT_EQ(WrenchCollided::nutno, 2);
    g.settle();
    expectAt(*wrench, at("ln3"));
    ASSERT_NE(wrench->get<handleRotation>(), nullptr);
    turn(-350);
    g.frames(1);
    EXPECT_EQ(wrench->get<handleRotation>(), nullptr);
    EXPECT_EQ(drags(*wrench), 1);
    EXPECT_NEAR(wrench->rotation(), 0, 1e-4f);
    EXPECT_EQ(g.alpha("ln3"), 0);
    EXPECT_TRUE(g.find("ln3")->colliders.empty());
    EXPECT_EQ(g.alpha("Arrow 3"), 0);
    EXPECT_EQ(g.alpha("ln1"), 255) << "only its own nut";
    EXPECT_EQ(repair->nutsOff(), 1);

    for (int n : {0, 1}) nutTurned(n, true);
    EXPECT_TRUE(g.usable("BtnWrench"));
    nutTurned(3, true);
    EXPECT_EQ(g.find("Wrench"), nullptr) << "put away with the fourth nut";
    EXPECT_FALSE(g.usable("BtnWrench"));
    EXPECT_FALSE(g.usable("BtnSolder")) << "not while the lid slides";
    g.seconds(1.1);
    EXPECT_NEAR(at("Lid").x, -11, 1e-3f);
    EXPECT_EQ(g.alpha("Indicator (9)"), 255) << "the iron's button first";
    EXPECT_FALSE(MachineRepairing::clockwise);

    soldered();
    EXPECT_EQ(MachineRepairing::fix, 1);
    EXPECT_EQ(g.alpha("Crack"), 0);
    EXPECT_FALSE(g.usable("BtnSolder"));
    g.seconds(1.5);
    EXPECT_EQ(g.find("SolderingIron"), nullptr);
    EXPECT_NE(g.find("CrackFixed"), nullptr);

    // The gear-change hint points at the cracked gear, and that is where
    // the button is.
    ASSERT_TRUE(g.usable("BtnGear"));
    EXPECT_EQ(g.engine().pickAt(g.screenOf(at("CrackedGear"))), g.find("BtnGear"));
    gearChanged();
    EXPECT_NEAR(at("CrackedGear").x, 6.25f, 1e-3f);
    EXPECT_EQ(g.find("BtnGear"), nullptr);
    EXPECT_EQ(g.alpha("NewGear"), 255);
    g.dragAndDrop("NewGear", at("BoxCollider"));
    EXPECT_EQ(MachineRepairing::fix, 2);
    expectAt(*g.find("NewGear"), at("BoxCollider"));
    EXPECT_EQ(g.alpha("Indicator (7)"), 255);

    g.tap("Switch");
    EXPECT_EQ(g.find("Indicator (7)"), nullptr) << "the machine has started";
    g.seconds(2.1);
    EXPECT_NEAR(at("Lid").x, 0.02f, 1e-3f);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(g.alpha(nut(n)), 255);
        EXPECT_TRUE(g.find("Arrow " + std::to_string(n + 1))->mirrored());
    }
    const float spun = g.find("NewGear")->rotation();
    g.frames(7);
    EXPECT_NE(g.find("NewGear")->rotation(), spun) << "the gear keeps turning in its slot";

    g.tap("BtnWrench");
    for (int n = 0; n < 3; ++n) {
        nutTurned(n, false);
        EXPECT_EQ(g.alpha(nut(n)), 255) << "the nut stays in place";
        EXPECT_TRUE(g.find(nut(n))->colliders.empty());
    }
    EXPECT_FALSE(g.usable("BtnNext"));
    nutTurned(3, false);
    EXPECT_TRUE(g.usable("BtnNext"));
    EXPECT_EQ(g.alpha("Wrench"), 0);
    EXPECT_FALSE(g.usable("BtnWrench"));
    g.tap("BtnNext");
    g.seconds(0.6);
    const auto loads = traceEvents(g.trace(), "load_scene");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["number"], 4);
}

// Nothing here is text: at every step a hand shows where to press or what
// to drag, one step at a time, the buttons' hands on their buttons.
TEST_F(MiniGame, EveryStepShowsWhereToPressOrDrag) {
    using Hands = std::set<std::string>;
    const Hands nuts = {"Indicator", "Indicator (1)", "Indicator (2)", "Indicator (3)"};
    auto pointsAt = [&](const std::string& hand, const std::string& at) {
        const Object* target = g.find(at);
        ASSERT_NE(target, nullptr) << at;
        const Object* button = target->button ? target : nullptr;
        const float reach = button ? button->button->size.x / 2 : 0.6f;
        EXPECT_LT(closestFingertip(g, hand, target->position()), reach) << hand << " on " << at;
    };
    EXPECT_EQ(shownHands(g), Hands{"Indicator (8)"}) << "the start";
    expectShownHandsWhole(g, "the start");
    pointsAt("Indicator (8)", "BtnWrench");
    g.tap("BtnWrench");
    EXPECT_EQ(shownHands(g), nuts);
    expectShownHandsWhole(g, "the nuts");
    for (int n = 0; n < 4; ++n)
        pointsAt(n == 0 ? "Indicator" : "Indicator (" + std::to_string(n) + ")", nut(n));
    for (int n = 0; n < 4; ++n) nutTurned(n, true);
    g.seconds(1.1);
    EXPECT_EQ(shownHands(g), Hands{"Indicator (9)"}) << "the lid away";
    expectShownHandsWhole(g, "the lid away");
    pointsAt("Indicator (9)", "BtnSolder");
    g.tap("BtnSolder");
    EXPECT_EQ(shownHands(g), Hands{"Indicator (4)"}) << "the iron out";
    expectShownHandsWhole(g, "the iron out");
    g.press("SolderingIron");
    g.dragTo(at("Crack") + Vec3{0.8f, 0, 0}, 12);
    g.release();
    EXPECT_EQ(shownHands(g), Hands{"Indicator (5)"}) << "soldered";
    expectShownHandsWhole(g, "soldered");
    pointsAt("Indicator (5)", "BtnGear");
    gearChanged();
    EXPECT_EQ(shownHands(g), Hands{"Indicator (6)"}) << "the new gear out";
    expectShownHandsWhole(g, "the new gear out");
    g.dragAndDrop("NewGear", at("BoxCollider"));
    EXPECT_EQ(shownHands(g), Hands{"Indicator (7)"}) << "the gear in";
    expectShownHandsWhole(g, "the gear in");
    pointsAt("Indicator (7)", "Switch");
    g.tap("Switch");
    g.seconds(2.1);
    EXPECT_EQ(shownHands(g), Hands{"Indicator (8)"}) << "the lid back";
    expectShownHandsWhole(g, "the lid back");
    g.tap("BtnWrench");
    EXPECT_EQ(shownHands(g), nuts);
    expectShownHandsWhole(g, "the nuts back on");
    for (int n = 0; n < 4; ++n) nutTurned(n, false);
    EXPECT_EQ(shownHands(g), Hands{"Indicator (10)"}) << "the nuts back";
    expectShownHandsWhole(g, "the nuts back");
    pointsAt("Indicator (10)", "BtnNext");
    g.tap("BtnNext");
    EXPECT_EQ(shownHands(g), Hands{}) << "leaving";
}

// Let go beyond a nut, the wrench glides home across it: the nut takes it
// and keeps it, and turning it there takes that nut off.
TEST_F(MiniGame, AWrenchGlidingHomeAcrossANutStaysOnIt) {
    g.tap("BtnWrench");
    g.press("Wrench");
    for (Vec3 p : {Vec3{-1.5f, 1.3f, 0}, Vec3{-3.1f, 1.3f, 0}, Vec3{-3.1f, 0.35f, 0}})
        g.dragTo(p, 8);
    EXPECT_EQ(drags(*wrench), 1) << "the way out went round the nut";
    g.release();
    g.settle();
    EXPECT_EQ(WrenchCollided::nutno, 0);
    expectAt(*wrench, at("ln1"));
    ASSERT_NE(wrench->get<handleRotation>(), nullptr);
    turn(-350);
    g.frames(1);
    EXPECT_EQ(repair->nutsOff(), 1);
    EXPECT_EQ(g.alpha("ln1"), 0);
}

// Let go past the slot, the new gear glides home across it: it is fitted
// and stays there, and that is where it spins.
TEST_F(MiniGame, ANewGearGlidingHomeAcrossTheSlotIsFittedThere) {
    nutsOff();
    soldered();
    gearChanged();
    g.press("NewGear");
    for (Vec3 p : {Vec3{1, -1.2f, 0}, Vec3{3.3f, -1.2f, 0}, Vec3{3.3f, 0.1f, 0}}) g.dragTo(p, 8);
    EXPECT_EQ(MachineRepairing::fix, 1) << "the way out went round the slot";
    g.release();
    g.settle();
    EXPECT_EQ(MachineRepairing::fix, 2);
    Object& gear = *g.find("NewGear");
    expectAt(gear, at("BoxCollider"));
    g.tap("Switch");
    g.seconds(0.5);
    expectAt(gear, at("BoxCollider"));
    // Pressed and dragged again, the fitted gear stays put and counts once.
    g.dragAndDrop("NewGear", {0, 0, 0});
    expectAt(gear, at("BoxCollider"));
    EXPECT_EQ(MachineRepairing::fix, 2);
}

// Turning the wrong way round, even by more than a full turn, leaves the
// nut on; the right way from there still takes it off.
TEST_F(MiniGame, TurningTheWrongWayLeavesTheNutOn) {
    g.tap("BtnWrench");
    putWrenchOn(0);
    g.seconds(0.55);
    turn(380);
    g.frames(2);
    EXPECT_EQ(repair->nutsOff(), 0);
    EXPECT_EQ(g.alpha("ln1"), 255);
    ASSERT_NE(wrench->get<handleRotation>(), nullptr);
    turn(-355);
    turn(-355);
    g.frames(1);
    EXPECT_EQ(repair->nutsOff(), 1);
}

// An impatient child: buttons out of turn and again and again, the wrench
// dropped anywhere, let go halfway round, taken off its nut by its button.
TEST_F(MiniGame, ImpatientPressesDoNothingOutOfTurn) {
    g.tap("BtnSolder");
    g.press(at("CrackedGear"));  // where the gear-change button will be
    g.release();
    g.frames(5);
    EXPECT_EQ(g.alpha("SolderingIron"), 0);
    EXPECT_NEAR(at("CrackedGear").x, 2, 1e-3f);

    for (int i = 0; i < 3; ++i) g.tap("BtnWrench");
    EXPECT_EQ(drags(*wrench), 1);
    g.dragAndDrop("Wrench", {1.5f, -2.9f, 0});  // nowhere near a nut
    expectAt(*wrench, {0, 0, 0});
    EXPECT_EQ(drags(*wrench), 1);

    // Halfway round and let go: the nut stays on, the sounds stop, and the
    // turn goes on from where the wrench was left.
    putWrenchOn(3);
    g.seconds(0.55);
    turn(-120);
    EXPECT_EQ(repair->nutsOff(), 0);
    EXPECT_FALSE(g.find("WrenchSound")->sound->enabled());
    EXPECT_NEAR(wrench->rotation(), -120, 6);

    // The wrench button mid-turn takes it off the nut; the nut stays as it
    // was and takes the wrench again.
    g.tap("BtnWrench");
    g.frames(1);
    expectAt(*wrench, {0, 0, 0});
    EXPECT_EQ(wrench->get<handleRotation>(), nullptr);
    EXPECT_EQ(drags(*wrench), 1);
    EXPECT_EQ(g.find("Indicator (3)"), nullptr) << "the hint stays hidden";
    EXPECT_EQ(g.alpha("Arrow 4"), 255) << "the arrow stays shown";
    EXPECT_EQ(g.alpha("ln4"), 255);
    putWrenchOn(3);
    EXPECT_EQ(drags(*wrench), 0);
    // Pressed again within the half second: no handle comes for a wrench
    // that has left its nut.
    g.frames(10);
    g.tap("BtnWrench");
    g.seconds(0.6);
    EXPECT_EQ(wrench->get<handleRotation>(), nullptr);
    EXPECT_EQ(drags(*wrench), 1);

    // A wrench on a nut is not pulled onto another on the way.
    putWrenchOn(0);
    g.press("Wrench");
    g.dragTo(at("ln2"), 8);
    g.release();
    EXPECT_EQ(WrenchCollided::nutno, 0);
    EXPECT_NE(g.find("Indicator (1)"), nullptr);
}

// A nut given up half turned, each way: the wrench button brings the
// wrench back straight, and every nut after comes off (or goes on) with an
// ordinary turn.
TEST_F(MiniGame, ANutGivenUpHalfTurnedLeavesTheWrenchFitForTheNext) {
    auto giveUp = [&](int n, float degrees) {
        g.tap("BtnWrench");
        putWrenchOn(n);
        g.seconds(0.55);
        turn(degrees);
        EXPECT_NEAR(wrench->rotation(), degrees, 6);
        g.tap("BtnWrench");
        g.frames(1);
        EXPECT_NEAR(wrench->rotation(), 0, 1e-3f);
    };
    giveUp(1, -150);
    for (int n = 0; n < 4; ++n) nutTurned(n, true);
    ASSERT_EQ(repair->nutsOff(), 4);
    g.seconds(1.1);
    soldered();
    gearChanged();
    g.dragAndDrop("NewGear", at("BoxCollider"));
    g.tap("Switch");
    g.seconds(2.1);
    giveUp(2, 150);
    for (int n = 0; n < 4; ++n) nutTurned(n, false);
    EXPECT_EQ(repair->nutsBack(), 4);
    EXPECT_TRUE(g.usable("BtnNext"));
}

// With the lid on, the wrench on the nut by the cracked gear is gripped
// anywhere along its handle; nothing invisible lies over it.
TEST_F(MiniGame, TheWrenchByTheGearIsGrippedAlongItsHandle) {
    g.tap("BtnWrench");
    putWrenchOn(3);
    g.seconds(0.55);
    const Vec3 handle = wrench->position() + Vec3{-1.2f, 0, 0};
    EXPECT_EQ(g.engine().pickAt(g.screenOf(handle)), wrench);
}

// Each press of the switch flips its picture with the lamps; with both
// repairs done, the press its hand asks for starts the machine, whichever
// way the lamps were left, and only once.
TEST_F(MiniGame, MashingTheSwitch) {
    EXPECT_EQ(g.alpha("SwitchOn"), 255);
    g.tap("Switch");
    EXPECT_EQ(g.alpha("SwitchOn"), 0) << "the first press shows";
    EXPECT_EQ(g.alpha("Lamp 1"), 0);
    g.tap("Switch");
    EXPECT_EQ(g.alpha("SwitchOn"), 255);
    EXPECT_EQ(g.alpha("Lamp 1"), 255);
    g.seconds(0.5);
    EXPECT_NEAR(at("Lid").x, 0.02f, 1e-5f) << "nothing starts before the repairs";

    repaired();
    ASSERT_EQ(g.alpha("Indicator (7)"), 255);
    EXPECT_EQ(g.alpha("Lamp 1"), 255) << "lit, as the switch was left";
    g.tap("Switch");
    EXPECT_EQ(g.find("Indicator (7)"), nullptr) << "the first press starts it";
    EXPECT_TRUE(repair->machineRunning());
    EXPECT_EQ(g.alpha("Lamp 1"), 255);
    EXPECT_EQ(g.alpha("SwitchOn"), 255);
    EXPECT_FALSE(MachineRepairing::wdrag);
    for (int i = 0; i < 6; ++i) g.tap("Switch");
    g.seconds(2.5);
    EXPECT_NEAR(at("Lid").x, 0.02f, 1e-4f);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(g.find(nut(n))->colliders.size(), 1u) << "no second closing";
        EXPECT_TRUE(g.find("Arrow " + std::to_string(n + 1))->mirrored());
    }
    EXPECT_EQ(g.alpha("SwitchOn"), 255) << "six more presses: on again";
}

// Left with its lamps out before the repairs, the switch still starts the
// machine on the first press after them, and lights the lamps.
TEST_F(MiniGame, TheSwitchLeftOffStartsTheMachineAtOnePress) {
    g.tap("Switch");
    ASSERT_EQ(g.alpha("Lamp 1"), 0);
    repaired();
    g.tap("Switch");
    EXPECT_TRUE(repair->machineRunning());
    EXPECT_EQ(g.alpha("Lamp 1"), 255);
    EXPECT_EQ(g.alpha("SwitchOn"), 255);
}

// The soldering seam lies on the machine's inner panel, clear of its rim.
TEST_F(MiniGame, TheCrackLiesInsideThePanel) {
    const Object& crack = *g.find("Crack");
    const Object& panel = *g.find("InnerPlate");
    const float rim = 0.15f;
    EXPECT_GT(crack.position().x - crack.sprite->size.x / 2,
              panel.position().x - panel.sprite->size.x / 2 + rim);
    EXPECT_GT(crack.position().y - crack.sprite->size.y / 2,
              panel.position().y - panel.sprite->size.y / 2 + rim);
}

}  // namespace

// Let go mid-turn with the handle across the machine's switch, the wrench is
// taken again there and turns on: the switch beneath is not pressed.
TEST_F(MiniGame, TheWrenchLeftAcrossTheSwitchIsTakenThere) {
    struct Case {
        int nut;
        float degrees;  // the turn that lays the handle across the switch
    };
    g.tap("BtnWrench");
    for (const Case c : {Case{1, -78}, Case{0, -283}}) {
        SCOPED_TRACE(nut(c.nut));
        putWrenchOn(c.nut);
        g.seconds(0.55);
        ASSERT_TRUE(wrench->get<handleRotation>());
        turn(c.degrees);
        const Vec3 pivot = wrench->position();
        const Vec3 sw = at("Switch");
        const float reach = std::hypot(sw.x - pivot.x, sw.y - pivot.y);
        const float handle = (180 + wrench->rotation()) * 3.14159265f / 180;
        auto finger = [&](float rad) {
            return Vec3{pivot.x + reach * std::cos(rad), pivot.y + reach * std::sin(rad), 0};
        };
        ASSERT_LT(std::hypot(finger(handle).x - sw.x, finger(handle).y - sw.y), 0.3f);
        const float before = wrench->rotation();
        g.press(finger(handle));
        g.release();
        EXPECT_EQ(g.alpha("SwitchOn"), 255) << "a tap on the handle pressed the switch";
        g.press(finger(handle));
        for (int i = 1; i <= 5; ++i) g.moveTo(finger(handle - 5 * i * 3.14159265f / 180));
        g.release();
        EXPECT_LT(wrench->rotation(), before - 15) << "the wrench did not turn on";
        // On round from there, the nut comes off.
        const float from = (180 + wrench->rotation()) * 3.14159265f / 180;
        g.press(finger(from));
        for (int i = 1; i <= 72; ++i) g.moveTo(finger(from - 5 * i * 3.14159265f / 180));
        g.release();
        g.frames(2);
        EXPECT_EQ(g.alpha(nut(c.nut)), 0) << "the nut is not off";
    }
}
