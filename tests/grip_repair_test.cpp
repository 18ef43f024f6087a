// Every tool a child drags or turns in the cloth layout and the machine
// repair, taken by the finger at points spread over its picture rather
// than at its middle, and moved the way its step asks: the step counts
// from every grip. A grip that some other thing takes first, or that the
// tool does not answer, fails the row.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestGame.h"
#include "scenes/clothlayout/LayoutSheet.h"
#include "scenes/machinerepair/MachineRepairing.h"
#include "scenes/machinerepair/WrenchCollided.h"
#include "tools/handleRotation.h"

using namespace frock;

namespace {

// Grip points, from the tool's position, in world units, as the tool lies
// where the child finds it. Each table is read round by round.
struct Grip {
    const char* where;
    Vec2 at;
};

class Grips : public ::testing::Test {
  protected:
    std::unique_ptr<TestGame> g;

    void open(const std::string& scene) {
        g = std::make_unique<TestGame>();
        g->open(scene);
        ASSERT_EQ(g->engine().lastSceneError(), "");
    }
    Vec3 at(const std::string& name) {
        const Object* o = g->find(name);
        if (!o) ADD_FAILURE() << name << " is not on screen";
        return o ? o->position() : Vec3{};
    }
    // Presses the tool at the grip, which must be the tool's to take.
    void take(const std::string& tool, const Grip& grip) {
        Object* o = g->find(tool);
        ASSERT_NE(o, nullptr) << tool;
        const Vec2 screen = g->engine().screenPointOf(*o, grip.at);
        const Object* taken = g->engine().pickAt(screen);
        ASSERT_EQ(taken, o) << tool << " gripped " << grip.where << " gives the finger to "
                            << (taken ? taken->name() : "nothing");
        g->pressAt(screen);
    }
    // Carries the held tool so that its position goes through each point.
    void carry(const Grip& grip, const std::vector<Vec3>& through, int steps = 12) {
        for (const Vec3& p : through) g->dragTo(p + Vec3{grip.at.x, grip.at.y, 0}, steps);
    }
};

// The cloth layout, once a round: the tape roll pulled past its mark, the
// rubber along the line, the scissors along the markers.
TEST_F(Grips, ClothLayoutToolsCountFromAnyGripOnTheirPictures) {
    const Grip tape[] = {{"left rim", {-0.45f, 0.05f}},
                         {"top rim", {-0.1f, 0.4f}},
                         {"bottom rim", {-0.1f, -0.4f}},
                         {"the tape's tab", {0.45f, -0.2f}},
                         {"the hub", {0.1f, 0.15f}}};
    const Grip rubber[] = {{"left end", {-0.5f, 0}},
                           {"top right", {0.45f, 0.2f}},
                           {"bottom edge", {0, -0.25f}},
                           {"the band", {0.2f, 0.1f}},
                           {"bottom left", {-0.35f, -0.2f}}};
    // The scissors lie mirrored: handles on the right, blades on the left.
    const Grip scissors[] = {{"the upper ring", {0.4f, 0.32f}},
                             {"the lower ring", {0.4f, -0.32f}},
                             {"the upper blade", {-0.4f, 0.15f}},
                             {"a blade's tip", {-0.7f, 0.2f}},
                             {"the lower blade", {-0.5f, -0.15f}}};
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(testing::Message()
                     << "tape " << tape[round].where << ", rubber " << rubber[round].where
                     << ", scissors " << scissors[round].where);
        open("3.TailorShopScene");
        g->tap("Cloth 1");
        g->seconds(1.2);
        g->tap("BtnTape");

        take("TapeRoll", tape[round]);
        carry(tape[round], {{-3.3f, -2.35f, 0}}, 30);
        g->release();
        ASSERT_TRUE(g->find("Shop")->get<LayoutSheet>()->tapeReached());
        ASSERT_TRUE(g->usable("BtnRubber"));

        g->tap("BtnRubber");
        take("Rubber", rubber[round]);
        carry(rubber[round], {at("Segment 1"), at("Segment 8")}, 30);
        g->release();
        g->settle();
        ASSERT_TRUE(g->usable("BtnScissors")) << "the line traced";

        g->tap("BtnScissors");
        // The blades cut, half a unit left of the scissors' middle.
        const Vec3 reach{0.45f, 0, 0};
        const Vec3 first = at("Marker 1") + reach, last = at("Marker 7") + reach;
        take("Scissors", scissors[round]);
        carry(scissors[round], {first, last}, 30);
        g->release();
        g->frames(3);
        EXPECT_TRUE(g->usable("BtnNext")) << "cut out";
    }
}

// The machine repair, four rounds: each nut put on and turned from its own
// grip of the wrench (every grip turns once each way over the rounds), the
// iron and the new gear each from one grip a round.
TEST_F(Grips, MachineRepairToolsCountFromAnyGripOnTheirPictures) {
    const Grip wrench[] = {
        {"the handle's end", {-1.5f, 0}},
        {"the handle, straight left", {-0.9f, 0}},
        {"a hair above the line", {-0.9f, 0.02f}},
        {"a hair below the line", {-0.9f, -0.02f}},
        {"the grip's top edge", {-1.2f, 0.15f}},
        {"the grip's bottom edge", {-1.0f, -0.15f}},
        {"the shaft", {-0.6f, 0}},
        {"the head", {-0.25f, 0.2f}},
    };
    const Grip iron[] = {{"the handle's end", {0.6f, 0}},
                         {"the handle's top", {0.3f, 0.1f}},
                         {"the shaft", {-0.3f, 0}},
                         {"the hot tip's cone", {-0.6f, 0}}};
    const Grip gear[] = {{"a tooth on the right", {0.5f, 0}},
                         {"a tooth below", {0, -0.5f}},
                         {"the rim, upper left", {-0.35f, 0.35f}},
                         {"near the hub", {0.2f, 0.1f}}};
    constexpr float kTurn = 355;
    for (int round = 0; round < 4; ++round) {
        open("7.MiniGame");
        Object* tool = g->find("Wrench");
        const MachineRepairing* repair = g->find("Workshop")->get<MachineRepairing>();
        // On the nut, the half second's wait, then round the pivot from the grip.
        auto nut = [&](int n, bool clockwise) {
            const Grip& grip = wrench[(round * 2 + n + (clockwise ? 0 : 4)) % 8];
            SCOPED_TRACE(testing::Message() << "nut " << n + 1 << (clockwise ? " off" : " on")
                                            << ", the wrench gripped at " << grip.where);
            const std::string name = "ln" + std::to_string(n + 1);
            take("Wrench", grip);
            carry(grip, {at(name)});
            g->release();
            ASSERT_EQ(WrenchCollided::nutno, n);
            g->seconds(0.55);
            ASSERT_NE(tool->get<handleRotation>(), nullptr);
            const int before = clockwise ? repair->nutsOff() : repair->nutsBack();
            take("Wrench", grip);
            const Vec3 pivot = tool->position();
            const float start = std::atan2(grip.at.y, grip.at.x);
            const float r = std::hypot(grip.at.x, grip.at.y);
            for (int step = 1; step <= static_cast<int>(kTurn / 5); ++step) {
                const float a =
                    start + radians(5.0f * static_cast<float>(step)) * (clockwise ? -1.0f : 1.0f);
                g->moveTo(pivot + Vec3{r * std::cos(a), r * std::sin(a), 0});
            }
            g->release();
            g->frames(1);
            EXPECT_EQ(clockwise ? repair->nutsOff() : repair->nutsBack(), before + 1);
        };
        g->tap("BtnWrench");
        for (int n = 0; n < 4; ++n) nut(n, true);
        ASSERT_EQ(repair->nutsOff(), 4);
        g->seconds(1.1);

        {
            SCOPED_TRACE(testing::Message() << "the iron gripped at " << iron[round].where);
            g->tap("BtnSolder");
            take("SolderingIron", iron[round]);
            // Its hot tip, 0.8 left of its middle, onto the crack.
            carry(iron[round], {at("Crack") + Vec3{0.8f, 0, 0}});
            g->release();
            ASSERT_EQ(MachineRepairing::fix, 1);
            g->seconds(1.6);
        }
        {
            SCOPED_TRACE(testing::Message() << "the new gear gripped at " << gear[round].where);
            g->tap("BtnGear");
            g->seconds(1.1);
            take("NewGear", gear[round]);
            carry(gear[round], {at("BoxCollider")});
            g->release();
            g->settle();
            ASSERT_EQ(MachineRepairing::fix, 2);
        }
        g->tap("Switch");
        g->seconds(2.1);
        g->tap("BtnWrench");
        for (int n = 0; n < 4; ++n) nut(n, false);
        EXPECT_TRUE(g->usable("BtnNext"));
    }
}

}  // namespace
