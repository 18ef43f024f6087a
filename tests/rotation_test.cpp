// The turning handle: one direction only, sounds only for small turning
// steps, completion after nearly a full turn from wherever it is gripped, and
// the short-way jump when the finger goes round the wrong way, which never
// completes a turn.
#include <gtest/gtest.h>

#include <cmath>

#include "TestGame.h"
#include "tools/Angles.h"
#include "tools/handleRotation.h"

using namespace frock;

namespace {

TEST(Angles, ShortestDifferenceLiesInMinusOneEightyToOneEighty) {
    struct Case {
        float a, b, want;
    };
    const Case cases[] = {{0, 10, 10},   {10, 0, -10},   {170, -170, 20}, {-170, 170, -20},
                          {0, 180, 180}, {0, -180, 180}, {0, 360, 0},     {0, 720 + 5, 5},
                          {0, -359, 1},  {30, -330, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(tools::shortestDifference(c.a, c.b), c.want) << c.a << " -> " << c.b;
}

// One drag step decided from the sprite's angle z, the finger's angle and
// the previous one. Every strict edge, both ways round.
TEST(HandleStep, ExactBoundariesTable) {
    struct Case {
        const char* what;
        bool clockwise;
        float z, ang, preAng;
        bool turns;
        std::optional<bool> sounds;
        bool complete;
        float turnedBefore = 0;  // by the finger, the allowed way
    };
    const std::optional<bool> keep, on = true, off = false;
    const Case cases[] = {
        {"5 degrees the allowed way: sounds", true, 0, -5, 0, true, on, false},
        {"difference exactly 10: silent", true, 0, -10, 0, true, off, false},
        {"12 degrees in one step: silent", true, 0, -12, 0, true, off, false},
        {"difference exactly 0: silent", true, 0, -5, -5, true, off, false},
        {"finger on the sprite: no turn", true, 0, 0, 0, false, keep, false},
        {"the forbidden way: no turn, sounds kept", true, 0, 3, 0, false, keep, false},
        {"exactly opposite counts as anticlockwise", true, 0, 180, 170, false, keep, false},

        {"anticlockwise 5: sounds", false, 0, 5, 0, true, on, false},
        {"anticlockwise difference -10: silent", false, 0, 10, 0, true, off, false},
        {"anticlockwise, clockwise finger: no turn", false, 0, -3, 0, false, keep, false},
        {"anticlockwise, exactly opposite turns", false, 0, 180, 175, true, on, false},

        // Completion: more than 340 degrees turned, wherever the angle lies.
        {"turned exactly 340: not yet", true, -334, -340, -334, true, on, false, 334},
        {"turned past 340: complete, silent", true, -334, -341, -334, true, off, true, 334},
        {"complete with the angle far from its start", true, 191, 185, 191, true, off, true, 335},
        {"a turn the forbidden way adds nothing", true, -334, -330, -334, false, keep, false, 339},
        {"anticlockwise exactly 340: not yet", false, 334, 340, 334, true, on, false, 334},
        {"anticlockwise past 340: complete", false, 334, 341, 334, true, off, true, 334},

        // Little real turning: a jump, or a nudge after one.
        {"jumped most of the way round", true, -170, 11, 10, true, off, false, 300},
        {"a nudge after a jump", true, 11, 10, 11, true, on, false, 1},
        {"anticlockwise jump", false, 170, -11, -10, true, off, false, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = handleRotation::decide(c.z, c.ang, c.preAng, c.clockwise, c.turnedBefore);
        EXPECT_EQ(s.turns, c.turns);
        EXPECT_EQ(s.sounds, c.sounds);
        EXPECT_EQ(s.complete, c.complete);
        if (s.turns) {
            EXPECT_GE(s.turned, c.turnedBefore);
        }
    }
}

// A wrench turned by a finger through the real input path.
class HandleTest : public ::testing::Test {
  protected:
    TestGame game;
    Object* wrench = nullptr;
    Object* ratchet = nullptr;
    Object* nut = nullptr;
    handleRotation* handle = nullptr;
    static constexpr Vec3 kPivot{1, 0.5f, 0};
    static constexpr float kRadius = 1;

    void SetUp() override {
        for (const char* name : {"WrenchSound", "NutSound"}) {
            Object& s = game.world().create(name);
            s.sound = std::make_unique<SoundSource>();
            s.sound->clip = "ratchet";
            s.sound->loop = true;
            s.sound->setInitiallyEnabled(false);
            (ratchet ? nut : ratchet) = &s;
        }
        wrench = &game.world().create("Wrench");
        wrench->setPosition(kPivot);
        wrench->sprite = std::make_unique<Sprite>();
        wrench->pick = std::make_unique<PickBox>();
        wrench->pick->size = {2.4f, 2.4f};
        handle = wrench->attach<handleRotation>();
        game.frames(1);
    }
    Vec2 fingerAt(float degrees) {
        const float r = radians(degrees);
        return game.engine().camera().worldToScreen(
            {kPivot.x + kRadius * std::cos(r), kPivot.y + kRadius * std::sin(r), 0});
    }
    void press(float degrees) {
        game.engine().input().push(Input::Kind::Press, fingerAt(degrees));
        game.frames(1);
    }
    void moveTo(float degrees) {
        game.engine().input().push(Input::Kind::Move, fingerAt(degrees));
        game.frames(1);
    }
    void release() {
        game.engine().input().push(Input::Kind::Release, game.engine().input().pointer());
        game.frames(1);
    }
    bool sounding() const { return ratchet->sound->enabled() && nut->sound->enabled(); }
    bool silent() const { return !ratchet->sound->enabled() && !nut->sound->enabled(); }
};

TEST_F(HandleTest, StartsCountingFromZeroAndLooksUpItsSounds) {
    handleRotation::count = 1;
    Object& other = game.world().create("Other");
    other.attach<handleRotation>();
    game.frames(1);
    EXPECT_EQ(handleRotation::count, 0);
    EXPECT_EQ(handle->wrenchSound.get(), ratchet);
    EXPECT_EQ(handle->nutSound.get(), nut);
}

TEST_F(HandleTest, PressAndReleaseWithoutMovingChangeNothing) {
    wrench->setRotation(30);
    ratchet->sound->setInitiallyEnabled(true);
    press(-60);
    EXPECT_TRUE(silent()) << "a press silences";
    release();
    EXPECT_NEAR(wrench->rotation(), 30, 1e-4f);
    EXPECT_EQ(handleRotation::count, 0);
    EXPECT_TRUE(silent());
}

TEST_F(HandleTest, ClockwiseTurnFollowsSoundsAndCompletesBetween340And360) {
    press(5);  // the sprite at 0, the finger a little above the pivot's right
    float completedAfter = -1;
    for (int step = 1; step <= 60; ++step) {
        moveTo(5 - 7.0f * step);
        if (completedAfter < 0 && handleRotation::count == 1) {
            completedAfter = 7.0f * step;
            EXPECT_TRUE(silent()) << "the completing step stops the sounds";
        } else if (completedAfter < 0) {
            EXPECT_TRUE(sounding()) << step;
            EXPECT_NEAR(tools::shortestDifference(wrench->rotation(), -7.0f * step), 0, 0.01f);
        }
    }
    EXPECT_GT(completedAfter, 340);
    EXPECT_LT(completedAfter, 360);
}

// Wherever round the pivot the finger takes hold, straight opposite it
// (where the finger's angle wraps round) and a hair either side included,
// almost a full turn the allowed way completes, and nothing less does.
TEST_F(HandleTest, AlmostAFullTurnCompletesFromAnyGrip) {
    const float grips[] = {180, 179, -179, 178.7f, -178.7f, 0, 1, -1, 90, -90, 135, -45};
    for (const bool cw : {true, false}) {
        for (const float grip : grips) {
            SCOPED_TRACE(testing::Message()
                         << (cw ? "clockwise" : "anticlockwise") << " from a grip at " << grip);
            wrench->detach<handleRotation>();
            wrench->setRotation(0);
            handle = wrench->attach<handleRotation>();
            handle->clockwise = cw;
            game.frames(1);
            press(grip);
            const float way = cw ? -1 : 1;
            float completedAfter = -1;
            // 7 degree steps: no step ends on the edge of what counts.
            for (int step = 1; step <= 110 && completedAfter < 0; ++step) {
                moveTo(grip + way * 7.0f * step);
                if (handleRotation::count == 1) completedAfter = 7.0f * step;
            }
            release();
            EXPECT_GT(completedAfter, handleRotation::kFullTurn);
            EXPECT_LE(completedAfter, 360);
        }
    }
}

TEST_F(HandleTest, BigStepsTurnSilentlyAndTheWrongWayHoldsTheSprite) {
    press(0);
    moveTo(-5);
    EXPECT_TRUE(sounding());
    moveTo(-17);  // 12 degrees at once
    EXPECT_NEAR(wrench->rotation(), -17, 0.01f);
    EXPECT_TRUE(silent());
    moveTo(-22);
    EXPECT_TRUE(sounding());
    moveTo(-19);  // back anticlockwise a little: nothing turns, sounds kept
    EXPECT_NEAR(wrench->rotation(), -22, 0.01f);
    EXPECT_TRUE(sounding());
    EXPECT_NEAR(handle->angle(), -19, 0.01f);
    EXPECT_NEAR(handle->previousAngle(), -22, 0.01f);
    moveTo(-21);  // still anticlockwise of the sprite
    EXPECT_NEAR(wrench->rotation(), -22, 0.01f);
    moveTo(-25);
    EXPECT_NEAR(wrench->rotation(), -25, 0.01f);
}

TEST_F(HandleTest, FingerMoreThanHalfARoundTheWrongWayJumpsTheShortWay) {
    press(0);
    moveTo(-10);
    for (float a = 0; a <= 170; a += 10) moveTo(a);
    EXPECT_NEAR(wrench->rotation(), -10, 0.01f) << "held while the finger is on the wrong side";
    moveTo(185);  // now 195 degrees anticlockwise of the sprite: clockwise the short way
    EXPECT_NEAR(tools::shortestDifference(wrench->rotation(), 185), 0, 0.01f);
}

// A child turning the wrong way round and round: the sprite jumps the short
// way each time the finger is more than half round from it, once right into
// the completion window, yet the nut never comes off; turned the right way
// from there it needs its own nearly full turn.
TEST_F(HandleTest, GoingRoundTheWrongWayNeverCompletes) {
    press(0);
    bool jumped = false;
    for (float a = 5; a <= 3 * 360; a += 5) {
        const float before = wrench->rotation();
        moveTo(a);
        jumped = jumped || std::fabs(tools::shortestDifference(before, wrench->rotation())) > 90;
        ASSERT_EQ(handleRotation::count, 0) << "after " << a << " degrees the wrong way";
    }
    EXPECT_TRUE(jumped);
    release();
    // Back the right way: a nudge inside the window is not enough either.
    const float at = wrench->rotation();
    press(at);
    float completedAfter = -1;
    for (int step = 1; step <= 60 && completedAfter < 0; ++step) {
        moveTo(at - 7.0f * step);
        if (handleRotation::count == 1) completedAfter = 7.0f * step;
    }
    EXPECT_GT(completedAfter, handleRotation::kFullTurn);
}

TEST_F(HandleTest, AnticlockwiseMirrorsItAll) {
    handle->clockwise = false;
    press(-5);
    float completedAfter = -1;
    for (int step = 1; step <= 60 && completedAfter < 0; ++step) {
        moveTo(-5 + 7.0f * step);
        if (handleRotation::count == 1)
            completedAfter = 7.0f * step;
        else
            EXPECT_TRUE(sounding()) << step;
    }
    EXPECT_GT(completedAfter, 340);
    EXPECT_LT(completedAfter, 360);
    EXPECT_TRUE(silent());
    release();
    const float held = wrench->rotation();
    press(90);
    moveTo(80);  // clockwise: not allowed now
    EXPECT_NEAR(wrench->rotation(), held, 1e-4f);
}

TEST_F(HandleTest, PreviousAngleCarriesAcrossPresses) {
    press(0);
    moveTo(-5);
    moveTo(-8);
    release();
    // The next press starts from the sprite's angle; the first step compares
    // with the last angle of the drag before.
    press(100);
    moveTo(95);
    EXPECT_NEAR(handle->previousAngle(), -8, 0.01f);
    EXPECT_NEAR(handle->angle(), -13, 0.01f);
    EXPECT_NEAR(handle->lastStep(), 5, 0.01f);
}

}  // namespace
