// The machine repair on its real scene: nuts off in any order, the lid,
// soldering and the new gear only in their turn, the switch, nuts back on,
// and the faults a child's repeated presses would otherwise cause.
#include <gtest/gtest.h>

#include "TestGame.h"
#include "scenes/machinerepair/MachineRepairing.h"
#include "scenes/machinerepair/WrenchCollided.h"
#include "tools/Drag.h"
#include "tools/handleRotation.h"

using namespace frock;

namespace {

class MiniGame : public ::testing::Test {
  protected:
    TestGame game;
    MachineRepairing* repair = nullptr;
    Object* wrench = nullptr;

    void SetUp() override {
        game.open("7.MiniGame");
        ASSERT_EQ(game.engine().lastSceneError(), "");
        repair = find("Workshop")->get<MachineRepairing>();
        wrench = find("Wrench");
        ASSERT_TRUE(repair && wrench);
    }
    Object* find(const std::string& name) { return game.world().find(name); }
    bool usable(const std::string& button) { return find(button)->button->interactable; }
    // -1 for an object that is hidden or gone.
    int alpha(const std::string& name) {
        Object* o = find(name);
        return o ? o->sprite->colour.a : -1;
    }
    int drags(const Object& o) {
        int n = 0;
        for (const auto& b : o.behaviours()) n += !b->detached() && b->className() == "Drag";
        return n;
    }
    // Puts a tool's contact point on a target; the contact begins in this frame.
    void touch(Object& tool, Object& target, float dx = 0) {
        const Vec3 at = target.position();
        tool.setPosition({at.x + dx, at.y, 0});
        game.frames(1);
    }
    void onNut(int n) { touch(*wrench, *find("ln" + std::to_string(n + 1))); }
    void turned() {
        game.frames(31);  // the handle comes half a second after the nut
        ASSERT_NE(wrench->get<handleRotation>(), nullptr);
        handleRotation::count = 1;
        game.frames(1);
    }
    void nutsOff() {
        repair->UseWrench();
        for (int n = 0; n < 4; ++n) {
            onNut(n);
            turned();
        }
        game.frames(61);  // the lid slides away
    }
    void repaired() {
        nutsOff();
        repair->UseSmoldering();
        touch(*find("SolderingIron"), *find("Crack"), 0.8f);
        repair->ChangeWheel();
        game.frames(61);
        touch(*find("NewGear"), *find("BoxCollider"));
    }
    void machineStarted() {
        repaired();
        repair->StartMachine();
        repair->StartMachine();
        game.frames(121);
    }
};

TEST_F(MiniGame, StartsWithOnlyTheWrenchButtonAndTheSwitchUsable) {
    EXPECT_TRUE(MachineRepairing::clockwise);
    EXPECT_EQ(MachineRepairing::fix, 0);
    EXPECT_TRUE(usable("BtnWrench"));
    EXPECT_TRUE(usable("Switch"));
    for (const char* b : {"BtnSolder", "BtnGear", "BtnNext"}) EXPECT_FALSE(usable(b));
    for (const char* t : {"Wrench", "SolderingIron", "NewGear", "Arrow 1"}) EXPECT_EQ(alpha(t), 0);
    // Transparent tools are out of the finger's reach, the new gear above all.
    const Vec2 origin = game.engine().camera().worldToScreen({0, 0, 0});
    EXPECT_EQ(game.engine().pickAt(origin), nullptr);
}

TEST_F(MiniGame, ANutComesOffAfterTheWrenchSitsOnItAndTurns) {
    repair->UseWrench();
    for (const char* h : {"Indicator", "Indicator (1)", "Indicator (2)", "Indicator (3)"})
        EXPECT_EQ(alpha(h), 255);
    EXPECT_EQ(alpha("Wrench"), 255);
    onNut(2);
    EXPECT_EQ(drags(*wrench), 0) << "it stops following the finger";
    EXPECT_EQ(find("Indicator (2)"), nullptr);
    EXPECT_EQ(alpha("Arrow 3"), 255);
    EXPECT_TRUE(MachineRepairing::wdrag);
    EXPECT_EQ(WrenchCollided::nutno, 2);
    const Vec3 nut = find("ln3")->position();
    EXPECT_NEAR(wrench->position().x, nut.x, 1e-5f);
    game.frames(29);
    EXPECT_EQ(wrench->get<handleRotation>(), nullptr) << "not before half a second";
    wrench->setRotation(-200);
    turned();
    EXPECT_EQ(handleRotation::count, 0);
    EXPECT_EQ(wrench->get<handleRotation>(), nullptr);
    EXPECT_EQ(drags(*wrench), 1);
    EXPECT_NEAR(wrench->rotation(), 0, 1e-5f);
    EXPECT_EQ(alpha("ln3"), 0);
    EXPECT_TRUE(find("ln3")->colliders.empty());
    EXPECT_EQ(alpha("Arrow 3"), 0);
    EXPECT_EQ(alpha("ln1"), 255) << "only its own nut";
    EXPECT_EQ(repair->nutsOff(), 1);
    EXPECT_TRUE(find("Wrench")) << "the wrench stays out";
}

TEST_F(MiniGame, FourthNutSendsTheLidAwayAndThenTheIronsTurnComes) {
    repair->UseWrench();
    for (int n = 0; n < 3; ++n) {
        onNut(n);
        turned();
    }
    EXPECT_TRUE(usable("BtnWrench"));
    onNut(3);
    turned();
    EXPECT_EQ(find("Wrench"), nullptr) << "hidden in the same frame";
    EXPECT_FALSE(usable("BtnWrench"));
    EXPECT_LT(find("Lid")->position().x, 0.02f) << "sliding";
    EXPECT_FALSE(usable("BtnSolder"));
    EXPECT_TRUE(MachineRepairing::clockwise);
    game.frames(60);
    EXPECT_NEAR(find("Lid")->position().x, -11, 1e-3f);
    EXPECT_EQ(alpha("Indicator (4)"), 255);
    EXPECT_TRUE(usable("BtnSolder"));
    EXPECT_FALSE(MachineRepairing::clockwise);
}

TEST_F(MiniGame, WrenchButtonTakesTheWrenchOffANutItHasNotTurned) {
    repair->UseWrench();
    onNut(0);
    game.frames(10);
    repair->UseWrench();  // within the half second before the handle
    EXPECT_NEAR(wrench->position().x, 0, 1e-5f);
    EXPECT_EQ(drags(*wrench), 1);
    game.frames(40);
    EXPECT_EQ(wrench->get<handleRotation>(), nullptr)
        << "no handle on a wrench that has left its nut";
    EXPECT_EQ(find("Indicator"), nullptr) << "the hint stays hidden";
    EXPECT_EQ(alpha("Arrow 1"), 255) << "the arrow stays shown";
    // Later presses while the wrench is free add no second Drag.
    repair->UseWrench();
    repair->UseWrench();
    EXPECT_EQ(drags(*wrench), 1);
    // And it goes on the same nut again, and off once the handle is there.
    onNut(0);
    EXPECT_EQ(drags(*wrench), 0);
    game.frames(31);
    ASSERT_NE(wrench->get<handleRotation>(), nullptr);
    repair->UseWrench();
    game.frames(1);
    EXPECT_EQ(wrench->get<handleRotation>(), nullptr);
    EXPECT_EQ(drags(*wrench), 1);
    EXPECT_EQ(repair->nutsOff(), 0);
    EXPECT_EQ(alpha("ln1"), 255);
}

TEST_F(MiniGame, AWrenchSittingOnANutIsNotPulledOntoAnother) {
    repair->UseWrench();
    onNut(0);
    onNut(1);
    EXPECT_EQ(WrenchCollided::nutno, 0);
    EXPECT_NE(find("Indicator (1)"), nullptr);
}

TEST_F(MiniGame, SolderingAndTheGearOnlyInTheirTurn) {
    // Out of turn the iron and the gear touch their targets to no effect:
    // the iron is transparent (no finger reaches it) yet still takes
    // contacts, so the contact itself is what is checked here.
    nutsOff();
    repair->UseSmoldering();
    Object& iron = *find("SolderingIron");
    EXPECT_EQ(alpha("SolderingIron"), 255);
    EXPECT_EQ(wrench->sprite->colour.a, 0);
    touch(iron, *find("CrackedGear"), 0.8f);  // not the crack
    EXPECT_EQ(MachineRepairing::fix, 0);
    touch(iron, *find("Crack"), 0.8f);
    EXPECT_EQ(MachineRepairing::fix, 1);
    EXPECT_EQ(alpha("Crack"), 0);
    EXPECT_TRUE(find("Crack")->colliders.empty());
    EXPECT_EQ(find("Indicator (4)"), nullptr);
    EXPECT_EQ(alpha("Indicator (5)"), 255);
    EXPECT_TRUE(usable("BtnGear"));
    EXPECT_FALSE(usable("BtnSolder"));
    game.frames(90);
    EXPECT_EQ(find("SolderingIron"), nullptr);
    EXPECT_NE(find("CrackFixed"), nullptr);

    const Vec2 origin = game.engine().camera().worldToScreen({0, 0, 0});
    EXPECT_EQ(game.engine().pickAt(origin), nullptr) << "the new gear is not shown yet";
    repair->ChangeWheel();
    EXPECT_EQ(find("Indicator (5)"), nullptr);
    game.frames(61);
    EXPECT_NEAR(find("CrackedGear")->position().x, 6.25f, 1e-3f);
    EXPECT_EQ(alpha("NewGear"), 255);
    EXPECT_EQ(alpha("Indicator (6)"), 255);
    EXPECT_EQ(game.engine().pickAt(origin), find("NewGear"));
    const std::size_t tweens = game.engine().tweens().size();
    repair->ChangeWheel();  // a second press sends nothing away again
    EXPECT_EQ(game.engine().tweens().size(), tweens);

    Object& gear = *find("NewGear");
    touch(gear, *find("BoxCollider"), 0.2f);
    EXPECT_EQ(MachineRepairing::fix, 2);
    EXPECT_NEAR(gear.position().x, find("BoxCollider")->position().x, 1e-5f) << "snapped in";
    EXPECT_EQ(drags(gear), 0);
    EXPECT_EQ(find("Indicator (6)"), nullptr);
    EXPECT_EQ(alpha("Indicator (7)"), 255);
    gear.setPosition({0, 0, 0});
    game.frames(1);
    touch(gear, *find("BoxCollider"));
    EXPECT_EQ(MachineRepairing::fix, 2) << "a fitted gear is not counted twice";
}

TEST_F(MiniGame, SwitchTogglesTheLampsAndStartsOnlyWithBothRepairs) {
    repair->StartMachine();
    EXPECT_EQ(alpha("Lamp 1"), 0);
    EXPECT_EQ(repair->switchState(), 1);
    repair->StartMachine();
    EXPECT_EQ(alpha("Lamp 1"), 255);
    EXPECT_EQ(repair->switchState(), 0);
    game.frames(10);
    EXPECT_NEAR(find("Lid")->position().x, 0.02f, 1e-5f) << "nothing starts";
}

TEST_F(MiniGame, MachineStartsOnceAndBringsBackLidNutsAndMirroredArrows) {
    repaired();
    repair->StartMachine();
    EXPECT_NE(find("Indicator (7)"), nullptr) << "the press that puts the lamps out";
    repair->StartMachine();
    EXPECT_EQ(find("Indicator (7)"), nullptr);
    EXPECT_FALSE(MachineRepairing::wdrag);
    game.frames(121);
    EXPECT_NEAR(find("Lid")->position().x, 0.02f, 1e-4f);
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(alpha("ln" + n), 255);
        EXPECT_EQ(find("ln" + n)->colliders.size(), 1u);
        EXPECT_TRUE(find("Arrow " + n)->mirrored());
    }
    EXPECT_EQ(alpha("Indicator (2)"), 255);
    EXPECT_NE(find("Wrench"), nullptr);
    EXPECT_TRUE(usable("BtnWrench"));
    const float spun = find("NewGear")->rotation();
    game.frames(7);
    EXPECT_NE(find("NewGear")->rotation(), spun) << "the gear keeps turning";

    // More presses only toggle the lamps: no second closing, no new
    // colliders, the arrows stay the right way round.
    for (int i = 0; i < 4; ++i) repair->StartMachine();
    game.frames(121);
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(find("ln" + n)->colliders.size(), 1u);
        EXPECT_TRUE(find("Arrow " + n)->mirrored());
    }
}

TEST_F(MiniGame, NutsGoBackOnVisiblyAndTheNextButtonComesWithTheFourth) {
    machineStarted();
    repair->UseWrench();
    EXPECT_EQ(alpha("Wrench"), 255);
    for (int n = 0; n < 3; ++n) {
        onNut(n);
        turned();
        EXPECT_EQ(alpha("ln" + std::to_string(n + 1)), 255) << "the nut stays in place";
        EXPECT_TRUE(find("ln" + std::to_string(n + 1))->colliders.empty());
        EXPECT_EQ(alpha("Arrow " + std::to_string(n + 1)), 0);
    }
    onNut(0);  // a nut back on cannot be turned again
    EXPECT_EQ(drags(*wrench), 1);
    EXPECT_EQ(repair->nutsBack(), 3);
    EXPECT_FALSE(usable("BtnNext"));
    onNut(3);
    game.frames(31);
    handleRotation::count = 1;
    game.frames(1);
    EXPECT_TRUE(usable("BtnNext")) << "in the frame that sees the fourth nut back";
    EXPECT_EQ(alpha("Wrench"), 0);
    EXPECT_EQ(drags(*wrench), 0);
    EXPECT_FALSE(usable("BtnWrench"));
    repair->OpenNextScene();
    game.frames(31);
    const auto loads = traceEvents(game.trace(), "load_scene");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]["number"], 4);
}

}  // namespace
