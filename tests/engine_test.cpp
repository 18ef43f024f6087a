// The engine's hard parts: routines and time scale, tweens, hidden objects,
// behaviours attached at run time, the finger, and scene loading.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

#include "TestGame.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

using namespace frock;

namespace {

// Behaviours write here what happened to them, in order. It outlives each test's game, so SetUp
// clears it.
std::vector<std::string> gLog;

// Records its callbacks under its object's name, so tests can check who was told what and in which
// order. update() only counts, so passing frames add nothing to gLog and exact comparisons of it
// hold.
class Probe : public Behaviour {
  public:
    int count = 0;
    void bind(Fields& f) override { f("count", count); }
    void start() override { gLog.push_back(object().name() + ".start"); }
    void update() override { ++updates; }
    void onPress() override { gLog.push_back(object().name() + ".press"); }
    void onDrag() override { gLog.push_back(object().name() + ".drag"); }
    void onRelease() override { gLog.push_back(object().name() + ".release"); }
    void Poke() { gLog.push_back(object().name() + ".Poke"); }
    void PokeWith(int n) { gLog.push_back(object().name() + ".PokeWith:" + std::to_string(n)); }
    // The string must match the name given to .routine() in the registration below. Each call
    // starts another instance; one already running goes on.
    void startTicks() { startRoutine("Ticks"); }
    int updates = 0;
    static const Registered registration;

  private:
    // At 60 frames a second this logs at 30, 60 and 90 frames of game time after it starts, then
    // ends. The entry holds the frame number, so a test can tell exactly when it woke.
    Routine Ticks() {
        for (int i = 0; i < 3; ++i) {
            co_await wait(0.5);
            gLog.push_back("tick@" + std::to_string(game().time().frame()));
        }
    }
};

// Scene files and detach("EngineProbe") use these string names; a button reaches PokeWith as
// EngineProbe.PokeWith.
const Registered Probe::registration = registerBehaviour<Probe>("EngineProbe")
                                           .op("Poke", &Probe::Poke)
                                           .op("PokeWith", &Probe::PokeWith)
                                           .routine("Ticks", &Probe::Ticks);

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { gLog.clear(); }
    TestGame game{true};

    // The world owns the object, so the reference is good only until remove(). Names may repeat.
    Object& make(const std::string& name) { return game.world().create(name); }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(gLog.begin(), gLog.end(), entry));
    }
};

// --- Timed routines ---------------------------------------------------------

TEST_F(EngineTest, RoutineWaitsInGameTimeAndTimeScaleZeroHoldsIt) {
    Object& o = make("A");
    auto* p = o.attach<Probe>();
    // Lets start() run first, so the frame number read next is the one the routine counts from.
    game.frames(1);
    const auto startFrame = game.engine().time().frame();
    p->startTicks();
    game.frames(30);  // 0.5 s
    ASSERT_EQ(gLog.back(), "tick@" + std::to_string(startFrame + 30));
    game.engine().time().setTimeScale(0);
    // At normal speed the two remaining ticks would need only 60 frames; with the scale at zero
    // none may come in 120.
    game.frames(120);
    EXPECT_EQ(count("tick@" + std::to_string(startFrame + 60)), 0);
    EXPECT_EQ(
        std::count_if(gLog.begin(), gLog.end(), [](auto& s) { return s.rfind("tick", 0) == 0; }),
        1);
    game.engine().time().setTimeScale(1);
    // The two ticks left need 0.5 s each, 60 frames in all. The held frames have shifted their
    // numbers, so the check below matches only the "tick" prefix.
    game.frames(60);
    EXPECT_EQ(
        std::count_if(gLog.begin(), gLog.end(), [](auto& s) { return s.rfind("tick", 0) == 0; }),
        3);
}

TEST_F(EngineTest, SeveralInstancesRunAtOnceAndEndWithTheirObject) {
    Object& a = make("A");
    auto* p = a.attach<Probe>();
    game.frames(1);
    p->startTicks();
    // Sets the instances 10 frames apart: counted from the first start, the first ticks at 30 and
    // the second at 40. The 25 frames that follow stop at 35, between the two.
    game.frames(10);
    p->startTicks();
    EXPECT_EQ(game.engine().scheduler().size(), 2u);
    game.frames(25);             // first instance ticks once
    EXPECT_EQ(gLog.size(), 2u);  // start + one tick
    a.setActive(false);          // hidden: routines go on
    game.frames(10);
    EXPECT_EQ(gLog.size(), 3u);
    a.remove();
    // Four ticks were still due; none may come once the object is gone.
    game.frames(120);
    EXPECT_EQ(gLog.size(), 3u);
    EXPECT_EQ(game.engine().scheduler().size(), 0u);
}

TEST_F(EngineTest, RoutineEndsWhenTheSceneIsReplaced) {
    game.writeScene("S", R"({"objects":[{"name":"P","behaviours":[{"class":"EngineProbe"}]}]})");
    game.open("S");
    auto* p = game.world().find("P")->get<Probe>();
    p->startTicks();
    // Opening the same scene builds a new P; p belonged to the old one and must not be used from
    // here on. The new P never starts Ticks, so any tick would come from the old routine.
    game.open("S");
    game.frames(120);
    EXPECT_EQ(
        std::count_if(gLog.begin(), gLog.end(), [](auto& s) { return s.rfind("tick", 0) == 0; }),
        0);
}

// --- Tweens -----------------------------------------------------------------

TEST_F(EngineTest, TweenEasesOutAndCompletesOnce) {
    Object& o = make("T");
    int done = 0;
    game.engine().tweens().move(o, {10, 0, 0}, 1.0f).onComplete([&] { ++done; });
    game.frames(30);
    // Ease-out quadratic: at half time three quarters of the way.
    EXPECT_NEAR(o.position().x, 7.5f, 0.01f);
    game.frames(30);
    EXPECT_FLOAT_EQ(o.position().x, 10);
    EXPECT_EQ(done, 1);
    game.frames(60);
    EXPECT_EQ(done, 1);
}

TEST_F(EngineTest, TweenLoopsRestartAndEndlessNeverCompletes) {
    // One loop is 30 frames. 90 frames finish three loops at x = 2; 75 stop halfway through the
    // third, where easing gives 2 * 0.75 = 1.5; 615 is twenty loops and a half, again 1.5. Each
    // loop begins again at 0, otherwise x would have gone beyond 2.
    struct Case {
        int loops;
        int frames;
        int completions;
        float x;
    } cases[] = {{3, 90, 1, 2.0f}, {3, 75, 0, 1.5f}, {-1, 615, 0, 1.5f}};
    for (const Case& c : cases) {
        Object& o = make("L");
        int done = 0;
        game.engine().tweens().localMove(o, {2, 0, 0}, 0.5f).loops(c.loops).onComplete([&] {
            ++done;
        });
        game.frames(c.frames);
        EXPECT_EQ(done, c.completions) << "loops " << c.loops;
        EXPECT_NEAR(o.localPosition().x, c.x, 0.02f) << "loops " << c.loops;
        o.remove();
        game.frames(1);
    }
}

TEST_F(EngineTest, TweensHoldAtTimeScaleZeroAndEndWithTargetOrOwner) {
    Object& o = make("H");
    auto* owner = o.attach<Probe>();
    game.engine().time().setTimeScale(0);
    game.engine().tweens().move(o, {5, 5, 0}, 0.5f).ownedBy(*owner);
    game.frames(60);
    EXPECT_EQ(o.position(), (Vec3{0, 0, 0}));
    game.engine().time().setTimeScale(1);
    game.frames(10);
    const Vec3 midway = o.position();
    // Only the owner goes; the target stays, so it can be asked where the glide stopped.
    o.detach<Probe>();
    game.frames(60);
    EXPECT_EQ(o.position(), midway);  // the glide ended with its behaviour
    EXPECT_EQ(game.engine().tweens().size(), 0u);

    Object& r = make("R");
    game.engine().tweens().rotateBy(r, 90, 1.0f);
    r.remove();
    game.frames(2);
    EXPECT_EQ(game.engine().tweens().size(), 0u);
}

// Finished tweens make room for new ones: nothing of a finished one (its
// loops, its action, its owner, its time) carries into the next, and one a
// handle still holds is never handed out again.
TEST_F(EngineTest, ANewTweenStartsCleanAfterOthersFinish) {
    Object& o = make("P");
    auto* owner = o.attach<Probe>();
    Tweens& tweens = game.engine().tweens();
    int firstDone = 0;
    // Two loops of 0.25 s take 30 frames and the held tween 6, so both are over within the 40
    // frames below. This one has loops, owner and action set, so whatever is carried over would
    // show.
    tweens.localMove(o, {1, 0, 0}, 0.25f).loops(2).ownedBy(*owner).onComplete([&] { ++firstDone; });
    Tween held = tweens.localMove(o, {0, 1, 0}, 0.1f);
    game.frames(40);
    ASSERT_EQ(firstDone, 1);
    ASSERT_EQ(tweens.size(), 0u);

    int legs = 0;
    // A hint's glide leg after leg, each leg a new tween from its action.
    std::function<void()> leg = [&] {
        // The tween to 0 ends with legs = 1 and starts one to 1, and so on until legs = 5 starts
        // one to 5; its end makes legs 6 and starts nothing. Six tweens of 6 frames fit in the 60
        // run below. leg refers to itself, so it must outlive the tweens that call it.
        ++legs;
        if (legs < 6) tweens.localMove(o, {static_cast<float>(legs), 0, 0}, 0.1f).onComplete(leg);
    };
    tweens.localMove(o, {0, 0, 0}, 0.1f).onComplete(leg);
    held.kill();        // a finished tween's handle touches no other tween
    o.detach<Probe>();  // nor does the first tween's owner going
    game.frames(60);
    EXPECT_EQ(legs, 6);
    EXPECT_FLOAT_EQ(o.localPosition().x, 5);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(tweens.size(), 0u);
}

TEST_F(EngineTest, RotateByAddsToTheCurrentRotationAndFillClamps) {
    Object& o = make("R");
    o.setLocalRotation(30);
    game.engine().tweens().rotateBy(o, -180, 0.25f);
    // 30 - 180 = -150 over 15 frames: the turn is added as given, and rotation() does not report
    // it as 210.
    game.frames(15);
    EXPECT_NEAR(o.rotation(), -150, 0.01f);
    Object& bar = make("Bar");
    bar.image = std::make_unique<Image>();
    bar.image->setFill(0.1f);
    // A length of 0 s is done by the next frame. The target is below zero, and the fill stops at
    // 0.
    game.engine().tweens().fill(bar, -0.05f, 0);
    game.frames(1);
    EXPECT_FLOAT_EQ(bar.image->fill(), 0.0f);
}

// --- Objects and behaviours -------------------------------------------------

TEST_F(EngineTest, HiddenObjectIsNotFoundNotUpdatedAndChildrenFollow) {
    Object& parent = make("Parent");
    Object& child = make("Child");
    child.setParent(&parent);
    auto* p = child.attach<Probe>();
    game.frames(2);
    // Two frames have let the child start; from here the count must stand still while the parent
    // is hidden.
    const int before = p->updates;
    parent.setActive(false);
    EXPECT_EQ(game.world().find("Child"), nullptr);
    EXPECT_EQ(game.world().find("Parent"), nullptr);
    game.frames(5);
    EXPECT_EQ(p->updates, before);
    parent.setActive(true);
    EXPECT_EQ(game.world().find("Child"), &child);
    EXPECT_EQ(game.world().withTag("Untagged").size(), 2u);
}

// The wheels the frame turns are gathered once and kept while the world's
// shape holds: one made, hidden, shown or removed mid-run is seen at once.
TEST_F(EngineTest, SpinningWheelsComeAndGoMidRun) {
    // spin is in degrees per second: 90 gives 45 in half a second, or 1.5 a frame. The tolerance
    // of 3 used below therefore allows two frames of slack.
    const auto wheel = [&](const std::string& name) -> Object& {
        Object& o = make(name);
        o.animator = std::make_unique<Animator>();
        o.animator->spin = 90;
        o.animator->enabled = true;
        return o;
    };
    Object& first = wheel("First");
    game.seconds(0.5f);
    EXPECT_NEAR(first.localRotation(), 45.0f, 3.0f);

    // Made after the wheels have been gathered once, so they have to be gathered again for it to
    // turn.
    Object& second = wheel("Second");
    // Once first is removed the plain reference is dead; only this one can still be asked whether
    // the object exists.
    ObjectRef firstRef(&first);
    game.seconds(0.5f);
    EXPECT_NEAR(first.localRotation(), 90.0f, 3.0f);
    EXPECT_NEAR(second.localRotation(), 45.0f, 3.0f);

    second.setActive(false);
    first.remove();
    game.seconds(0.5f);
    EXPECT_FALSE(firstRef);
    EXPECT_NEAR(second.localRotation(), 45.0f, 3.0f);  // hidden, held

    second.setActive(true);
    // It goes on from 45 to 90; the half second spent hidden is not made up.
    game.seconds(0.5f);
    EXPECT_NEAR(second.localRotation(), 90.0f, 3.0f);
}

TEST_F(EngineTest, DetachTakesTheLastAttachedAndAttachedStartsFromDefaults) {
    Object& o = make("Two");
    auto* first = o.attach<Probe>();
    first->count = 5;
    auto* second = o.attach<Probe>();
    EXPECT_EQ(second->count, 0);
    EXPECT_TRUE(o.detach<Probe>());
    game.frames(1);
    ASSERT_EQ(o.behaviours().size(), 1u);
    EXPECT_EQ(o.get<Probe>(), first);
    EXPECT_TRUE(o.detach("EngineProbe"));
    EXPECT_FALSE(o.detach("EngineProbe"));
}

TEST_F(EngineTest, MirroredParentFlipsChildrenAndPositionsRoundTrip) {
    Object& p = make("P");
    Object& c = make("C");
    c.setParent(&p, false);
    c.setLocalPosition({1, 0, 0});
    c.setLocalRotation(30);
    p.setLocalPosition({2, 1, 0});
    p.setLocalRotation(90);
    // (1,0) turned by the parent's 90 becomes (0,1), and the parent's place (2,1) makes it (2,2).
    EXPECT_NEAR(c.position().x, 2, 1e-5);
    EXPECT_NEAR(c.position().y, 2, 1e-5);
    EXPECT_NEAR(c.rotation(), 120, 1e-4);
    p.turnAboutVertical();
    EXPECT_NEAR(c.position().y, 0, 1e-5);  // (1,0) mirrored to (-1,0), turned 90
    // Under a mirror the child's own turn counts backwards: 90 - 30 = 60.
    EXPECT_NEAR(c.rotation(), 60, 1e-4);
    // Setting a world position must undo the parent's place, turn and mirror in that order: (-3,4)
    // less (2,1) is (-5,3), turned back by 90 is (3,5), mirrored is (-3,5) as the local position.
    c.setPosition({-3, 4, 0});
    EXPECT_NEAR(c.position().x, -3, 1e-5);
    EXPECT_NEAR(c.position().y, 4, 1e-5);
    // With the mirror the local angle has to be 135, since 90 - 135 = -45.
    c.setRotation(-45);
    EXPECT_NEAR(c.rotation(), -45, 1e-4);
}

// The world position of a point on `o`, level by level up the tree, as the
// cache must agree with.
Vec2 walkUp(const Object& o, Vec2 p) {
    for (const Object* l = &o; l; l = l->parent()) {
        // At each level scale and mirror come first, then the turn, then the shift; another order
        // would stretch or turn the level's own offset. Only local values are read, so a stale
        // world value cannot slip in.
        const float sx = l->localScale().x * (l->localMirrored() ? -1.0f : 1.0f);
        const float x = p.x * sx, y = p.y * l->localScale().y;
        const float r = radians(l->localRotation());
        p = {std::cos(r) * x - std::sin(r) * y + l->localPosition().x,
             std::sin(r) * x + std::cos(r) * y + l->localPosition().y};
    }
    return p;
}

// Every change above an object reaches it, however long ago its world values
// were last asked for.
TEST_F(EngineTest, WorldValuesFollowEveryChangeAboveAnObject) {
    struct Case {
        const char* what;
        std::function<void(Object& root, Object& mid, Object& other)> change;
    };
    const Case cases[] = {
        {"root moved",
         [](Object& r, Object&, Object&) {
             r.setLocalPosition({-1, 2, 0.5f});
         }},
        {"middle turned", [](Object&, Object& m, Object&) { m.setLocalRotation(-70); }},
        {"middle mirrored", [](Object&, Object& m, Object&) { m.turnAboutVertical(); }},
        {"root scaled",
         [](Object& r, Object&, Object&) {
             r.setLocalScale({2, 0.5f});
         }},
        {"middle placed in the world",
         [](Object&, Object& m, Object&) {
             m.setPosition({3, 3, 0});
         }},
        {"middle given another parent",
         [](Object&, Object& m, Object& o) { m.setParent(&o, false); }},
        {"middle taken to the root", [](Object&, Object& m, Object&) { m.setParent(nullptr); }},
    };
    for (const Case& c : cases) {
        // A game of its own for each case, so one change does not build on the one before.
        TestGame g(true);
        Object& root = g.world().create("Root");
        Object& mid = g.world().create("Mid");
        Object& leaf = g.world().create("Leaf");
        Object& other = g.world().create("Other");
        mid.setParent(&root, false);
        leaf.setParent(&mid, false);
        root.setLocalPosition({1, 0, 0});
        root.setLocalRotation(30);
        mid.setLocalPosition({0, 2, 1});
        mid.setLocalScale({1.5f, 1.5f});
        leaf.setLocalPosition({1, 1, 0});
        other.setLocalPosition({-2, -1, 0});
        other.setLocalRotation(45);
        (void)leaf.position();  // asked once, so it is cached
        c.change(root, mid, other);
        // leaf's local position is in its parent's space, so the walk starts at the parent. leaf
        // itself is never changed, only what is above it.
        const Vec2 expect = walkUp(*leaf.parent(), leaf.localPosition().xy());
        EXPECT_NEAR(leaf.position().x, expect.x, 1e-4f) << c.what;
        EXPECT_NEAR(leaf.position().y, expect.y, 1e-4f) << c.what;
        // An object's world position is its own local origin, so the way back must give (0,0);
        // this tests the inverse too.
        const Vec2 back = leaf.toLocal(leaf.position().xy());
        EXPECT_NEAR(back.x, 0, 1e-4f) << c.what;
        EXPECT_NEAR(back.y, 0, 1e-4f) << c.what;
    }
}

TEST_F(EngineTest, HidingAParentHidesItsWholeSubtreeAndShowingItBringsItBack) {
    Object& root = make("Root");
    Object& mid = make("Mid");
    Object& leaf = make("Leaf");
    mid.setParent(&root);
    leaf.setParent(&mid);
    EXPECT_TRUE(leaf.active());
    root.setActive(false);
    EXPECT_FALSE(leaf.active());
    EXPECT_EQ(game.world().find("Leaf"), nullptr);
    root.setActive(true);
    mid.setActive(false);
    EXPECT_FALSE(leaf.active());
    leaf.setParent(&root);
    EXPECT_TRUE(leaf.active()) << "moved out from under the hidden parent";
}

// A tree thousands deep: each world value is found without walking the whole
// chain again, and without recursion deep enough to spend the stack.
TEST_F(EngineTest, AVeryDeepChainStaysRight) {
    constexpr int kDepth = 8000;
    Object* parent = nullptr;
    Object* leaf = nullptr;
    for (int i = 0; i < kDepth; ++i) {
        Object& o = make("Link");
        if (parent) o.setParent(parent, false);
        // 8000 links of 0.001 put the leaf at x = 8.
        o.setLocalPosition({0.001f, 0, 0});
        parent = leaf = &o;
    }
    EXPECT_NEAR(leaf->position().x, 8, 1e-2f);
    Object* root = leaf;
    while (root->parent()) root = root->parent();
    // The root's own 0.001 is replaced by -1, leaving 7999 links: -1 + 7.999 = 6.999. The change
    // at the top has to reach a leaf already asked for its position.
    root->setLocalPosition({-1, 2, 0});
    EXPECT_NEAR(leaf->position().x, 6.999f, 1e-2f);
    EXPECT_NEAR(leaf->position().y, 2, 1e-4f);
    leaf->setPosition({0, 0, 0});
    EXPECT_NEAR(leaf->position().x, 0, 1e-3f);
    root->setActive(false);
    EXPECT_FALSE(leaf->active());
    game.frames(2);
}

// --- The finger -------------------------------------------------------------

class PointerTest : public EngineTest {
  protected:
    // Makes something the finger can grab. order decides which of several overlapping tools is on
    // top, and alpha 0 makes one that presses pass through. start() is logged when a frame runs,
    // so tests run one and then clear gLog.
    Object& tool(const std::string& name, Vec3 at, int order, int alpha = 255) {
        Object& o = make(name);
        o.setPosition(at);
        o.sprite = std::make_unique<Sprite>();
        o.sprite->order = order;
        o.sprite->colour.a = alpha;
        o.addCollider(Collider{});
        o.attach<Probe>();
        return o;
    }
    // Only queues the event; it takes effect in the next frame that runs.
    void press(Vec3 w) {
        game.engine().input().push(Input::Kind::Press, game.engine().camera().worldToScreen(w));
    }
    void release(Vec3 w) {
        game.engine().input().push(Input::Kind::Release, game.engine().camera().worldToScreen(w));
    }
};

TEST_F(PointerTest, PressGoesToTopmostVisibleObjectAndDragsEveryHeldFrame) {
    tool("Back", {0, 0, 0}, 1);
    tool("Front", {0.2f, 0, 0}, 5);
    tool("Ghost", {0, 0, 0}, 9, 0);  // transparent: a child cannot grab it
    game.frames(1);
    gLog.clear();
    press({0.1f, 0, 0});
    // The first frame gives the press and the other three a drag each; the frame with the release
    // gives no drag.
    game.frames(4);
    release({0.1f, 0, 0});
    game.frames(1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"Front.press", "Front.drag", "Front.drag",
                                              "Front.drag", "Front.release"}));
}

TEST_F(PointerTest, BehaviourAttachedDuringAPressJoinsAtTheNextPress) {
    Object& t = tool("Tool", {0, 0, 0}, 1);
    game.frames(1);
    press({0, 0, 0});
    game.frames(1);
    t.attach<Probe>();
    gLog.clear();
    game.frames(1);
    release({0, 0, 0});
    game.frames(1);
    // The new one starts after this frame's input and takes no part in the press.
    EXPECT_EQ(gLog, (std::vector<std::string>{"Tool.drag", "Tool.start", "Tool.release"}));
    gLog.clear();
    press({0, 0, 0});
    // Both Probes log the same object name, so a press that reaches both leaves two equal entries.
    game.frames(1);
    EXPECT_EQ(count("Tool.press"), 2);
}

TEST_F(PointerTest, WidgetsComeFirstAndOnlyInteractableButtonsClick) {
    // Go lies over World at (0,0), and World has a Probe that would log a press that got through.
    // Off stands at (3,0), and its Poke must not show up because it is not interactable.
    game.writeScene("Ui", R"({"objects":[
      {"name":"Target","behaviours":[{"class":"EngineProbe"}]},
      {"name":"World","sprite":{"picture":"dot"},"colliders":[{"type":"circle","radius":1}],
       "behaviours":[{"class":"EngineProbe"}]},
      {"name":"Canvas","canvas":{}},
      {"name":"Go","parent":"Canvas","image":{"picture":"dot","size":[1,1]},
       "button":{"onClick":[{"object":"Target","call":"EngineProbe.PokeWith","arg":4}]}},
      {"name":"Off","parent":"Canvas","position":[3,0],"image":{"picture":"dot"},
       "button":{"interactable":false,"onClick":[{"object":"Target","call":"EngineProbe.Poke"}]}}
    ]})");
    game.open("S0");  // nothing: stays empty
    game.open("Ui");
    ASSERT_EQ(game.engine().lastSceneError(), "");
    gLog.clear();
    for (Vec3 at : {Vec3{0, 0, 0}, Vec3{3, 0, 0}}) {
        press(at);
        game.frames(1);
        release(at);
        game.frames(1);
    }
    EXPECT_EQ(gLog, (std::vector<std::string>{"Target.PokeWith:4"}));
}

// --- Scenes -----------------------------------------------------------------

TEST_F(EngineTest, BackgroundLoadSwapsInAtTheNextFrameAndKeptObjectsSurvive) {
    game.writeScene("A", R"({"objects":[{"name":"InA","behaviours":[{"class":"EngineProbe"}]}]})");
    game.writeScene("B", R"({"camera":{"size":4},"objects":[{"name":"InB"}]})");
    game.open("A");
    Object& music = make("Music");
    music.keepAcrossScenes();
    // Whatever the scene before did to the view, the next one starts 3:2.
    game.engine().camera().aspect = 2;
    game.engine().openSceneInBackground("B");
    EXPECT_EQ(game.engine().activeSceneName(), "A");
    game.frames(1);
    EXPECT_EQ(game.engine().activeSceneName(), "B");
    EXPECT_EQ(game.world().find("InA"), nullptr);
    EXPECT_NE(game.world().find("InB"), nullptr);
    EXPECT_EQ(game.world().find("Music"), &music);
    EXPECT_FLOAT_EQ(game.engine().camera().size, 4);
    EXPECT_FLOAT_EQ(game.engine().camera().aspect, 1.5f);
    // A load that is ready before its frame comes still swaps in at that frame.
    game.engine().openSceneInBackground("A");
    while (!game.engine().backgroundReady()) std::this_thread::yield();
    game.frames(1);
    EXPECT_EQ(game.engine().activeSceneName(), "A");
    // The last of two quick requests decides.
    game.engine().openSceneInBackground("A");
    game.engine().openSceneInBackground("B");
    game.frames(1);
    EXPECT_EQ(game.engine().activeSceneName(), "B");
}

TEST_F(EngineTest, BrokenSceneFilesNameFileAndEntryAndTheSceneStays) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {R"({"objects":[{"name":"A",}]})", "not valid JSON"},
        {R"({"objects":[{"name":"A","behaviours":[{"class":"NoSuchThing"}]}]})",
         "objects[0].behaviours[0].class: unknown behaviour \"NoSuchThing\""},
        {R"({"objects":[{"name":"A","behaviours":[{"class":"EngineProbe","fields":{"cuont":1}}]}]})",
         "objects[0].behaviours[0].fields.cuont: no such field"},
        {R"({"objects":[{"name":"A","behaviours":[{"class":"EngineProbe","fields":{"count":"x"}}]}]})",
         "objects[0].behaviours[0].fields.count: expected a whole number"},
        {R"({"objects":[{"name":"A","parent":"Nobody"}]})",
         "objects[0].parent: no object named \"Nobody\""},
        {R"({"objects":[{"name":"A"},{"name":"B","sprite":{"picture":"missing"}}]})",
         "objects[1].sprite.picture: no picture named \"missing\""},
        {R"({"objects":[{"name":"A","sprite":{"picture":"../dot"}}]})", "is not a picture name"},
        {R"({"objects":[{"name":"A","spirte":{}}]})", "objects[0].spirte: unknown key"},
        {R"({"objects":[{"name":"A","colliders":[{"type":"polygon"}]}]})",
         "objects[0].colliders[0].points: a polygon needs its points"},
        {R"({"objects":[{"name":"A","colliders":[{"type":"polygon","points":[[0,0],[1,0]]}]}]})",
         "objects[0].colliders[0].points: expected 3 to 8 points"},
        {R"({"objects":[{"name":"A","colliders":[{"type":"polygon","points":[[0,0],[1,0],[1,1],[0.8,0.2],[0,1]]}]}]})",
         "objects[0].colliders[0].points: expected a convex outline"},
        {R"({"objects":[{"name":"A","colliders":[{"type":"polygon","points":[[0,0],[1,1],[2,2]]}]}]})",
         "objects[0].colliders[0].points: expected a convex outline"},
        {R"({"objects":[{"name":"A","colliders":[{"type":"polygon","points":[[0,0],[1,0],"up"]}]}]})",
         "objects[0].colliders[0].points[2]"},
        {R"({"objects":[{"name":"A","colliders":[{"type":"circle","points":[[0,0],[1,0],[0,1]]}]}]})",
         "objects[0].colliders[0].points: only a polygon has points"},
        {R"({"objects":[{"name":"B","image":{},"button":{"onClick":[{"object":"B","call":"EngineProbe.Poke"}]}}]})",
         "carries no EngineProbe"},
    };
    game.writeScene("Good", R"({"objects":[{"name":"Stay"}]})");
    game.open("Good");
    for (const Case& c : cases) {
        game.writeScene("Bad", c.text);
        game.open("Bad");
        EXPECT_EQ(game.engine().activeSceneName(), "Good");
        EXPECT_NE(game.world().find("Stay"), nullptr);
        const std::string& err = game.engine().lastSceneError();
        EXPECT_NE(err.find("Bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.where), std::string::npos) << err;
    }
    game.open("NoSuchScene");
    EXPECT_NE(game.engine().lastSceneError().find("NoSuchScene.json"), std::string::npos);
}

}  // namespace

namespace {
TEST_F(EngineTest, BehaviourOnAHiddenObjectRemovedBeforeItStartsIsNeverStarted) {
    Object& o = make("Sleeper");
    o.setActive(false);
    o.attach<Probe>();
    game.frames(2);
    EXPECT_EQ(count("Sleeper.start"), 0);
    o.remove();
    game.frames(2);  // the object is gone; nothing may reach its behaviour
    EXPECT_EQ(count("Sleeper.start"), 0);
    Object& shown = make("Waker");
    shown.setActive(false);
    shown.attach<Probe>();
    game.frames(1);
    // Showing the object lets the waiting start() run, once.
    shown.setActive(true);
    game.frames(1);
    EXPECT_EQ(count("Waker.start"), 1);
}
}  // namespace

namespace {
// Logs what it touches by the name and tag in the contact, not through an object, which may
// already be gone when the end arrives.
class Toucher : public Behaviour {
  public:
    void onContactBegin(const Contact& c) override {
        gLog.push_back("begin " + c.name + "/" + c.tag);
    }
    void onContactEnd(const Contact& c) override { gLog.push_back("end " + c.name + "/" + c.tag); }
    static const Registered registration;
};
const Registered Toucher::registration = registerBehaviour<Toucher>("EngineToucher");

// A tool the finger moves over a resting target: both hear of it, with the
// other's name and tag, and the end still names a target that has gone.
TEST_F(EngineTest, ContactsReachBothSidesAndEndsNameWhatHasGone) {
    game.writeScene("Touch", R"({"objects":[
      {"name":"Tool","position":[-3,0],"sprite":{"picture":"dot"},"colliders":[{"type":"box"}],
       "behaviours":[{"class":"EngineToucher"}]},
      {"name":"Target","tag":"Dot","position":[0,0],"colliders":[{"type":"circle","radius":0.4}],
       "behaviours":[{"class":"EngineToucher"}]}
    ]})");
    game.open("Touch");
    ASSERT_EQ(game.engine().lastSceneError(), "");
    gLog.clear();
    Camera& cam = game.engine().camera();
    game.engine().input().push(Input::Kind::Press, cam.worldToScreen({-3, 0, 0}));
    game.frames(1);
    // Thirty steps of 0.1 bring Tool from x = -3 to 0, right over the target. Toucher does not act
    // on drags, so the test moves the object itself, along with the finger.
    for (int i = 1; i <= 30; ++i) {
        game.engine().input().push(Input::Kind::Move, cam.worldToScreen({-3 + 0.1f * i, 0, 0}));
        game.world().find("Tool")->setPosition({-3 + 0.1f * i, 0, 0});
        game.frames(1);
    }
    // One begin for each side, however many frames the two go on overlapping. Tool was given no
    // tag, so it is reported as Untagged.
    EXPECT_EQ(gLog, (std::vector<std::string>{"begin Target/Dot", "begin Tool/Untagged"}));
    gLog.clear();
    game.world().find("Target")->remove();
    game.frames(2);
    // Target's own behaviour went with it, so only Tool hears of the end.
    EXPECT_EQ(gLog, (std::vector<std::string>{"end Target/Dot"}));
}
}  // namespace
