// The drag tools: following the finger with the gripped point kept, the
// glide home, hint switching, the scissors' and tape roll's motion tests,
// and the notices that any thread may subscribe to.
#include "tools/Drag.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestGame.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Tween.h"
#include "tools/BrushDrag.h"
#include "tools/FlowerDrag.h"
#include "tools/Motion.h"
#include "tools/Notification.h"
#include "tools/ScissorDrag.h"
#include "tools/TapeRollDrag.h"

using namespace frock;

namespace {

class DragTest : public ::testing::Test {
  protected:
    TestGame game;  // the game's own sounds, for the tools' sound sources

    Engine& engine() { return game.engine(); }
    Vec2 screen(Vec3 w) { return engine().camera().worldToScreen(w); }
    void press(Vec3 w) {
        engine().input().push(Input::Kind::Press, screen(w));
        game.frames(1);
    }
    // One frame with the finger moved there: one drag step.
    void moveTo(Vec3 w) {
        engine().input().push(Input::Kind::Move, screen(w));
        game.frames(1);
    }
    void release() {
        engine().input().push(Input::Kind::Release, engine().input().pointer());
        game.frames(1);
    }
    // A tool the finger can pick up, with a behaviour made by its registered name.
    Object& tool(const std::string& cls, Vec3 at, Object* parent = nullptr) {
        Object& o = game.world().create("Tool");
        if (parent) o.setParent(parent);
        o.setPosition(at);
        o.sprite = std::make_unique<Sprite>();
        o.pick = std::make_unique<PickBox>();
        o.pick->size = {1, 1};
        o.attach(Registry::instance().find(cls)->create());
        game.frames(1);
        return o;
    }
    Object& hint(const std::string& name, int alpha) {
        Object& o = game.world().create(name);
        o.sprite = std::make_unique<Sprite>();
        o.sprite->colour.a = alpha;
        return o;
    }
};

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(DragTest, GrippedPointStaysUnderTheFingerAndTheToolLandsAtZeroDepth) {
    Object& o = tool("Drag", {1, 0, 0.5f});
    press({1.3f, 0, 0});
    expectNear(o.get<Drag>()->offset(), {-0.3f, 0, 0.5f});
    for (Vec3 f : {Vec3{2, 1, 0}, Vec3{-1, -1.5f, 0}, Vec3{0.4f, 2, 0}}) {
        moveTo(f);
        expectNear(o.position(), {f.x - 0.3f, f.y, 0});
    }
}

TEST_F(DragTest, ReleaseGlidesHomeInHalfASecondAndANewPressDoesNotStopIt) {
    Object& o = tool("Drag", {2, 1, 0});
    press({2, 1, 0});
    release();  // no drag step at all: glides from where it lies
    game.frames(14);
    const Vec3 half = o.position();
    EXPECT_GT(half.x, 0.01f);
    EXPECT_LT(half.x, 1.99f);
    game.frames(16);
    expectNear(o.position(), {0, 0, 0});

    o.setPosition({2, 1, 0});
    press({2, 1, 0});
    release();
    game.frames(5);
    press(o.position());  // within the glide: both move the tool
    for (int i = 0; i < 30; ++i) moveTo({3, -2, 0});
    expectNear(o.position(), {3, -2, 0});  // the glide is over: the finger has it
    release();
    game.frames(31);
    expectNear(o.position(), {0, 0, 0});
}

// A scene may take a tool's drag away while the tool is still gliding home
// (the machine repair does, the register does): the glide goes on.
TEST_F(DragTest, TheGlideHomeOutlivesTheToolsDrag) {
    Object& o = tool("Drag", {2, 1, 0});
    press({2, 1, 0});
    release();
    game.frames(5);
    o.detach<Drag>();
    game.frames(30);
    expectNear(o.position(), {0, 0, 0});
}

// A behaviour that sets a completion action on a tween outliving it.
class Waiter : public Behaviour {
  public:
    static inline int done = 0;
    int mine = 0;
    void start() override {
        tweens().move(ObjectRef(object()), {3, 0, 0}, 0.5f).outliveOwner().onComplete([this] {
            ++mine;  // would touch a freed behaviour
            ++done;
        });
    }
};
const Registered waiterType = registerBehaviour<Waiter>("Waiter");

TEST_F(DragTest, ACompletionActionDoesNotOutliveTheBehaviourThatSetIt) {
    Object& o = game.world().create("Walker");
    Waiter::done = 0;
    o.attach<Waiter>();
    game.frames(5);
    o.detach<Waiter>();
    game.frames(40);
    expectNear(o.position(), {3, 0, 0});  // the tween itself ran on
    EXPECT_EQ(Waiter::done, 0);
}

TEST_F(DragTest, EachToolGoesToItsOwnHomeOrStaysWhereLetGo) {
    struct Case {
        const char* cls;
        std::optional<Vec3> home;  // none: stays where released
    };
    const Case cases[] = {
        {"Drag", Vec3{0, 0, 0}},
        {"BrushDrag", Vec3{2.56f, 0.49f, 0}},
        {"CoinDrag", Vec3{1.535f, -0.888f, 0}},
        {"DressDrag", Vec3{-2.23f, -0.23f, 0}},
        {"FrockDrag", Vec3{-1.76f, 0.1f, 0}},
        {"MopDrag", Vec3{-0.76f, 0.65f, 0}},
        {"ReceiptDrag", Vec3{2.9f, -0.52f, 0}},
        {"RubberDrag", Vec3{2, -0.4f, 0}},
        {"ScannerDrag", Vec3{1.12f, -0.43f, 0}},
        {"Scissor1Drag", Vec3{1.97f, -2.86f, 0}},
        {"ScissorDrag", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        Object& o = tool(c.cls, {1, 1, 0});
        press({1, 1, 0});
        moveTo({-1, 2, 0});
        engine().input().setCursorVisible(false);
        release();
        EXPECT_TRUE(engine().input().cursorVisible());
        game.frames(31);
        expectNear(o.position(), c.home.value_or(Vec3{-1, 2, 0}));
        o.remove();
        game.frames(1);
    }
}

TEST_F(DragTest, FlowerGlidesBackBesideItsParent) {
    Object& frock = game.world().create("Frock");
    frock.setPosition({1, 1, 0});
    Object& o = tool("FlowerDrag", {1.5f, 1, 0}, &frock);
    press({1.5f, 1, 0});
    moveTo({3, -1, 0});
    release();
    game.frames(31);
    expectNear(o.localPosition(), FlowerDrag::localHome);
    expectNear(o.position(), {1.01f, 0.82f, 0});
}

// The decoration scene says when the flower is being placed on the frock:
// then it stays where it is dropped.
TEST_F(DragTest, FlowerStaysWhereDroppedWhileTheSceneSaysItIsPlaced) {
    bool placing = false;
    Object& frock = game.world().create("Frock");
    Object& o = tool("FlowerDrag", {0, 0, 0}, &frock);
    o.get<FlowerDrag>()->placing = [&placing] { return placing; };
    for (bool p : {true, false}) {
        SCOPED_TRACE(p);
        placing = p;
        press(o.position());
        moveTo({2, -1, 0});
        release();
        game.frames(31);
        expectNear(o.localPosition(), p ? Vec3{2, -1, 0} : FlowerDrag::localHome);
    }
}

TEST_F(DragTest, HintsSwitchByNameAtTheMomentOfUse) {
    struct Case {
        const char* cls;
        const char* heldHidden;
        const char* heldShown;
    };
    const Case cases[] = {{"CoinDrag", "Indicator (7)", "Indicator (8)"},
                          {"MopDrag", "Indicator", "Indicator (1)"},
                          {"ReceiptDrag", "Indicator (9)", "Indicator (10)"},
                          {"ScannerDrag", "Indicator (5)", "Indicator (6)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        Object& off = hint(c.heldHidden, 255);
        Object& on = hint(c.heldShown, 0);
        Object& o = tool(c.cls, {0, 0, 0});
        press({0, 0, 0});
        EXPECT_EQ(off.sprite->colour.a, 0);
        EXPECT_EQ(on.sprite->colour.a, 255);
        release();
        EXPECT_EQ(off.sprite->colour.a, 255);
        EXPECT_EQ(on.sprite->colour.a, 0);
        // A hint the scene has hidden is not found: it keeps its colour,
        // and the other one still switches.
        on.setActive(false);
        press({0, 0, 0});
        EXPECT_EQ(off.sprite->colour.a, 0);
        EXPECT_EQ(on.sprite->colour.a, 0);
        // One removed altogether changes nothing either.
        off.remove();
        game.frames(1);
        release();
        for (Object* x : {&on, &o}) x->remove();
        game.frames(1);
    }
}

TEST_F(DragTest, BrushGivesWayToTheHintsOfTheWebsTheSceneSaysAreDirty) {
    Object& mine = hint("Indicator (2)", 255);
    Object& web = hint("Indicator (3)", 0);
    Object& web1 = hint("Indicator (4)", 0);
    Object& brush = tool("BrushDrag", {0, 0, 0});
    press({0, 0, 0});  // none given: only its own hint
    EXPECT_EQ(mine.sprite->colour.a, 0);
    EXPECT_EQ(web.sprite->colour.a + web1.sprite->colour.a, 0);
    release();
    EXPECT_EQ(mine.sprite->colour.a, 255);
    brush.get<BrushDrag>()->dirtyWebHints = [] {
        return std::vector<std::string>{"Indicator (4)"};
    };
    game.frames(31);
    press(brush.position());
    EXPECT_EQ(mine.sprite->colour.a, 0);
    EXPECT_EQ(web.sprite->colour.a, 0);
    EXPECT_EQ(web1.sprite->colour.a, 255);
    release();
    EXPECT_EQ(mine.sprite->colour.a, 255);
    EXPECT_EQ(web1.sprite->colour.a, 0);
}

TEST(Motion, MovingMeansFurtherThanOneHundredth) {
    EXPECT_FALSE(tools::moving({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(tools::moving({0.01f, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(tools::moving({1, 2, 0}, {1.01f, 2, 0}));
    EXPECT_TRUE(tools::moving({0.0101f, 0, 0}, {0, 0, 0}));
    EXPECT_TRUE(tools::moving({0, 0, 0}, {0, -0.02f, 0}));
}

class ScissorsTest : public DragTest {
  protected:
    Object& scissors(const char* cls, Vec3 at) {
        Object& o = tool(cls, at);
        o.sound = std::make_unique<SoundSource>();
        o.sound->clip = "snip";
        o.sound->loop = true;
        o.sound->playOnEnable = true;
        o.sound->setInitiallyEnabled(false);
        o.animator = std::make_unique<Animator>();
        return o;
    }
    static bool snipping(const Object& o) { return o.sound->enabled() && o.animator->enabled; }
    static bool still(const Object& o) { return !o.sound->enabled() && !o.animator->enabled; }
};

TEST_F(ScissorsTest, SnipOnlyWhileReallyMoving) {
    for (const char* cls : {"ScissorDrag", "Scissor1Drag"}) {
        SCOPED_TRACE(cls);
        Object& o = scissors(cls, {2, 0, 0});
        press({2, 0, 0});
        EXPECT_TRUE(still(o));
        // The first step compares with the origin, where nothing has been yet.
        moveTo({2, 0, 0});
        EXPECT_TRUE(snipping(o));
        moveTo({2, 0, 0});
        EXPECT_TRUE(still(o)) << "held still";
        moveTo({2.5f, 0, 0});
        EXPECT_TRUE(snipping(o));
        moveTo({2.504f, 0, 0});
        EXPECT_TRUE(still(o)) << "a tremble is not a cut";
        moveTo({1, 1, 0});
        release();
        EXPECT_TRUE(still(o));
        o.remove();
        game.frames(1);
    }
}

TEST_F(ScissorsTest, FirstStepNearTheOriginIsStill) {
    Object& o = scissors("ScissorDrag", {0.005f, 0, 0});
    press({0.005f, 0, 0});
    moveTo({0.005f, 0, 0});
    EXPECT_TRUE(still(o));
}

class TapeTest : public DragTest {
  protected:
    Object* line = nullptr;
    Object* roll = nullptr;
    TapeRollDrag* tape = nullptr;
    void SetUp() override {
        line = &game.world().create("TapeLine");
        line->image = std::make_unique<Image>();
        line->image->setFill(0);
        roll = &tool("TapeRollDrag", {3, -2.35f, 0});
        roll->sound = std::make_unique<SoundSource>();
        roll->sound->clip = "zip";
        roll->sound->loop = true;
        roll->sound->setInitiallyEnabled(false);
        tape = roll->get<TapeRollDrag>();
        tape->tape = ImageRef(line);
        tape->minX = 3;
        tape->maxX = -3.7f;
        tape->whirr = SoundRef(roll);
    }
};

TEST_F(TapeTest, RollRunsLeftAlongTheTableEdgeAndUnrollsTheTape) {
    press({3, -2.35f, 0});
    EXPECT_TRUE(roll->sound->enabled()) << "switched on at the press";
    moveTo({0, 1.5f, 0});  // the finger's height does not count
    expectNear(roll->position(), {0, -2.35f, 0});
    EXPECT_NEAR(line->image->fill(), 3 / 6.7f, 1e-5f);
    EXPECT_TRUE(roll->sound->enabled());
    moveTo({0, 1.5f, 0});
    EXPECT_FALSE(roll->sound->enabled()) << "still: the whirr stops";
    moveTo({-4.6f, 0, 0});  // past the far end it goes on, the tape full
    EXPECT_NEAR(roll->position().x, -4.6f, 1e-5f);
    EXPECT_FLOAT_EQ(line->image->fill(), 1);
    EXPECT_GT(tape->fillWritten(), 1);
    release();
    game.frames(31);
    EXPECT_NEAR(roll->position().x, -4.6f, 1e-5f) << "no glide home";
    EXPECT_FALSE(roll->sound->enabled());
}

TEST_F(TapeTest, RightOfTheStartNothingMovesAndTheWhirrStops) {
    press({3, -2.35f, 0});
    moveTo({2, -2.35f, 0});
    const float fill = line->image->fill();
    for (float x : {3.0f, 3.6f}) {
        moveTo({x, 0, 0});
        EXPECT_NEAR(roll->position().x, 2, 1e-5f) << x;
        EXPECT_FLOAT_EQ(line->image->fill(), fill);
        EXPECT_FALSE(roll->sound->enabled());
    }
}

// --- Notices ----------------------------------------------------------------

TEST(Notification, SubscribersRunInOrderAndTheLastOccurrenceGoes) {
    tools::Notification n;
    n.raise();  // nobody listening: nothing happens
    std::string heard;
    auto a = tools::Notification::handler([&] { heard += 'a'; });
    auto b = tools::Notification::handler([&] { heard += 'b'; });
    n.subscribe(a);
    n.subscribe(b);
    n.subscribe(a);
    n.raise();
    EXPECT_EQ(heard, "aba");
    n.unsubscribe(a);
    heard.clear();
    n.raise();
    EXPECT_EQ(heard, "ab");
    n.unsubscribe(tools::Notification::handler([] {}));  // never subscribed
    n.unsubscribe(b);
    n.unsubscribe(b);
    heard.clear();
    n.raise();
    EXPECT_EQ(heard, "a");
}

TEST_F(DragTest, PressDragAndReleaseEachRaiseTheirNoticeLast) {
    Object& o = tool("Drag", {0, 0, 0});
    Drag* d = o.get<Drag>();
    std::vector<std::string> heard;
    auto down = tools::Notification::handler([&] { heard.push_back("down"); });
    auto move = tools::Notification::handler([&] {
        // Raised after the step: the tool is already where the finger put it.
        heard.push_back("move@" + std::to_string(static_cast<int>(o.position().x)));
    });
    auto up = tools::Notification::handler([&] { heard.push_back("up"); });
    d->ActionDownEvent.subscribe(down);
    d->ActionMoveEvent.subscribe(move);
    d->ActionUpEvent.subscribe(up);
    press({0, 0, 0});
    moveTo({2, 0, 0});
    moveTo({2, 0, 0});  // a drag step even when the finger stays
    release();
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "move@2", "move@2", "up"}));
}

// Many threads subscribe and unsubscribe at once while the main thread
// raises: no change is lost, none is applied twice, and every raise sees
// one whole list.
TEST(Notification, SubscriptionsFromManyThreadsAreNeverLost) {
    constexpr int kThreads = 8, kEach = 400;
    tools::Notification n;
    std::atomic<long> calls{0};
    std::vector<std::vector<tools::Notification::Handler>> mine(kThreads);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i)
            mine[t].push_back(tools::Notification::handler([&calls] { ++calls; }));
    std::atomic<bool> go{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (const auto& h : mine[t]) n.subscribe(h);
            // Take back every other one, newest first.
            for (int i = kEach - 1; i >= 0; i -= 2) n.unsubscribe(mine[t][i]);
            ++finished;
        });
    go = true;
    long raises = 0;
    while (finished < kThreads) {
        n.raise();
        ++raises;
    }
    for (auto& th : threads) th.join();
    EXPECT_GT(raises, 0);
    ASSERT_EQ(n.size(), static_cast<std::size_t>(kThreads * kEach / 2));
    // Exactly the kept handlers remain: each one called once per raise now.
    calls = 0;
    n.raise();
    EXPECT_EQ(calls, kThreads * kEach / 2);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; i += 2) n.unsubscribe(mine[t][i]);
    EXPECT_EQ(n.size(), 0u);
}

}  // namespace
