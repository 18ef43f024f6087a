// The physics mirror on its own: a world with no engine, stepped by hand as
// the frame would, with the contact notices read back as "+a b" / "-a b".
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/World.h"

using namespace frock;

namespace {

// One frame at 60 a second. The expected distances below are counted in these steps, so 60 of them
// make one second.
constexpr float kFrame = 1.0f / 60.0f;

// Makes a sensor unless told otherwise. Pass false for a solid shape that other bodies can rest
// on.
Collider boxOf(Vec2 size, bool trigger = true) {
    Collider c;
    c.shape = ShapeKind::Box;
    c.size = size;
    c.trigger = trigger;
    return c;
}

// Sets no trigger flag, unlike boxOf, so whatever Collider has by default applies.
Collider circleOf(float radius) {
    Collider c;
    c.shape = ShapeKind::Circle;
    c.radius = radius;
    return c;
}

// The size is that of the whole capsule, round ends included: {0.6, 2} reaches 1 up and 1 down
// from the centre. The trigger flag stays at Collider's default here too.
Collider capsuleOf(Vec2 size) {
    Collider c;
    c.shape = ShapeKind::Capsule;
    c.size = size;
    return c;
}

using Log = std::vector<std::string>;

// A world of a table case's own, stepped a frame at a time, with the contacts
// it reported logged as "+a b" and "-a b".
struct Scratch {
    World w;
    Physics p;
    std::vector<ContactEvent> ev;
    Log log;
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Emptied before each step so that a notice enters the log once. The log itself keeps
            // growing, so a check made later sees everything since the start.
            ev.clear();
            p.step(w, kFrame, ev);
            for (const ContactEvent& e : ev)
                log.push_back((e.begin ? "+" : "-") + e.nameA + " " + e.nameB);
        }
    }
};

// Gives each test an empty world and a physics of its own. The tests change objects as game code
// would, call step() for one frame, and compare the notices as text; the events of the last step
// stay in the fixture for a closer look at handles and tags.
class PhysicsTest : public ::testing::Test {
  protected:
    World world;
    Physics physics;
    std::vector<ContactEvent> events;

    // Without a body the object is a follower: physics keeps its shape where the game puts it and
    // does not move it. The order of creation matters to the tests, since notices name the object
    // made earlier first.
    Object& make(const std::string& name, Vec2 at, const std::vector<Collider>& colliders) {
        Object& o = world.create(name);
        o.setPosition({at.x, at.y, 0});
        for (const Collider& c : colliders) o.addCollider(c);
        return o;
    }
    Object& make(const std::string& name, Vec2 at, const Collider& c = boxOf({1, 1})) {
        return make(name, at, std::vector<Collider>{c});
    }
    // The body is attached before any step, so physics meets the object as a simulated one from
    // its first frame.
    Object& makeBody(const std::string& name, Vec2 at, BodyKind kind, const Collider& c) {
        Object& o = make(name, at, c);
        o.body = std::make_unique<Body>();
        o.body->kind = kind;
        return o;
    }

    // One frame's physics; what began and ended.
    Log step(float dt = kFrame) {
        // Clears before stepping and not after, so a test can still inspect the events behind the
        // text it got back.
        events.clear();
        physics.step(world, dt, events);
        Log out;
        for (const ContactEvent& e : events)
            out.push_back((e.begin ? "+" : "-") + e.nameA + " " + e.nameB);
        return out;
    }
    // Joins the notices of several frames into one log without marking the frames. An empty result
    // therefore means that nothing happened in the whole stretch.
    Log run(int frames) {
        Log all;
        for (int i = 0; i < frames; ++i)
            for (std::string& s : step()) all.push_back(std::move(s));
        return all;
    }
};

// --- Numbers a broken scene can bring ---------------------------------------

// Whatever a scene file or a runaway tween puts on an object, the physics
// steps on: Box2D asserts (ending the game) on shapes it cannot weigh.
TEST_F(PhysicsTest, ExtremeOffsetsScalesAndPositionsNeverStopTheGame) {
    // Nothing is checked at the end of a row: reaching the next one is the result, since a failed
    // Box2D assertion would end the program.
    struct Case {
        const char* what;
        std::optional<BodyKind> body;  // none: a follower
        Vec2 offset;
        Vec2 scale;
        Vec2 at;
        bool trigger;
    };
    const Case cases[] = {
        {"solid offset on a falling body", BodyKind::Dynamic, {10000, 0}, {1, 1}, {0, 0}, false},
        {"small shape a little way out",
         BodyKind::Dynamic,
         {12, 12},
         {0.001f, 0.001f},
         {0, 0},
         false},
        {"sensor offset far out", std::nullopt, {1e7f, -1e7f}, {1, 1}, {0, 0}, true},
        {"scale of 1e30 on a falling body",
         BodyKind::Dynamic,
         {0.5f, 0},
         {1e30f, 1e30f},
         {0, 0},
         false},
        {"placed at 1e30", BodyKind::Dynamic, {0, 0}, {1, 1}, {1e30f, 1e30f}, false},
        {"sensor placed at -1e30", std::nullopt, {0, 0}, {1, 1}, {-1e30f, 3}, true},
        {"kinematic with a huge offset", BodyKind::Kinematic, {-5e6f, 5e6f}, {2, 2}, {1, 1}, true},
    };
    for (const Case& c : cases) {
        Collider col = boxOf({0.2f, 0.2f}, c.trigger);
        col.offset = c.offset;
        Object& o = c.body ? makeBody(c.what, c.at, *c.body, col) : make(c.what, c.at, col);
        o.setLocalScale(c.scale);
        // A second shape at the origin, so that contacts are worked out with the extreme one and
        // not just its placement.
        Object& other = make("other", {0, 0}, circleOf(0.5f));
        run(3);
        // A move while the body exists goes another way than the first placement. Half of 1e30 is
        // still far out of range, so the extreme rows stay extreme.
        o.setPosition({c.at.x * 0.5f, c.at.y * 0.5f, 0});
        run(3);
        o.remove();
        other.remove();
        // Frees the removed objects first; the step after it then lets physics drop what it held
        // for them before the next row reuses the world.
        world.flushRemovals();
        run(1);
    }
}

Collider polygonOf(std::initializer_list<Vec2> points) {
    Collider c;
    c.shape = ShapeKind::Polygon;
    for (const Vec2& p : points) c.points[static_cast<std::size_t>(c.pointCount++)] = p;
    return c;
}

// A polygon touches what meets its outline, not its bounding box: a dot in
// the corner the slanted edge cuts off is not met, one over the edge is.
// Scaled to nothing, to a sliver whose corners Box2D would weld, or to the
// world's edge, it steps on as a dot until it has an area again.
TEST_F(PhysicsTest, APolygonMeetsWhatCrossesItsOutlineAndNoScaleStopsTheGame) {
    Object& wedge = make("wedge", {0, 0}, polygonOf({{-1, -1}, {1, -1}, {-1, 1}}));
    Object& dot = make("dot", {0.75f, 0.75f}, circleOf(0.2f));
    EXPECT_EQ(run(2), Log{}) << "in the box, off the wedge";
    dot.setPosition({0.05f, 0.05f, 0});
    EXPECT_EQ(run(2), Log{"+wedge dot"});
    for (const Vec2 scale : {Vec2{0, 0}, Vec2{1, 0.0001f}, Vec2{1e30f, 1e30f}, Vec2{-1, 1}}) {
        SCOPED_TRACE(std::to_string(scale.x) + " x " + std::to_string(scale.y));
        wedge.setLocalScale(scale);
        run(2);
        wedge.setLocalScale({1, 1});
        run(2);
    }
    dot.setPosition({0.75f, 0.75f, 0});
    EXPECT_EQ(run(2), Log{"-wedge dot"});
}

// --- Fast swipes ------------------------------------------------------------

// A finger swipes faster than a tool's own size each frame: every target the
// tool passes over is met, begun and ended, even those it only crossed.
TEST_F(PhysicsTest, AFastSwipeMeetsEveryTargetItCrosses) {
    struct Case {
        const char* what;
        Vec2 from, to;
        Log expected;
    };
    // The discs have radius 0.2, so the tool meets a target when their centres come within 0.4. At
    // height 2 it passes well clear. Moving from -3 to 1 it ends right on c, so c begins without
    // an end, while a and b get both in the same frame.
    const Case cases[] = {
        {"across all three in one frame",
         {-3, 0},
         {3, 0},
         {"+tool a", "+tool b", "+tool c", "-tool a", "-tool b", "-tool c"}},
        {"ending on the last",
         {-3, 0},
         {1, 0},
         {"+tool a", "+tool b", "+tool c", "-tool a", "-tool b"}},
        {"passing beside them", {-3, 2}, {3, 2}, {}},
    };
    for (const Case& c : cases) {
        World w;
        Physics p;
        std::vector<ContactEvent> ev;
        // Hides the fixture's make(), as each row needs a world of its own: a target left from
        // another row would be met as well.
        auto make = [&](const char* name, Vec2 at, Collider col) -> Object& {
            Object& o = w.create(name);
            o.setPosition({at.x, at.y, 0});
            o.addCollider(col);
            return o;
        };
        Object& tool = make("tool", c.from, circleOf(0.2f));
        make("a", {-1, 0}, circleOf(0.2f));
        make("b", {0, 0}, circleOf(0.2f));
        make("c", {1, 0}, circleOf(0.2f));
        // The first step gives the tool its starting place in the physics. Without it there would
        // be no earlier position to sweep from, only a tool that appears at the end.
        p.step(w, kFrame, ev);
        ev.clear();
        tool.setPosition({c.to.x, c.to.y, 0});
        p.step(w, kFrame, ev);
        Log got;
        for (const ContactEvent& e : ev)
            got.push_back((e.begin ? "+" : "-") + e.nameA + " " + e.nameB);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

// --- Followers --------------------------------------------------------------

TEST_F(PhysicsTest, DraggedToolOverRestingTargetBeginsThenEnds) {
    Object& tool = make("tool", {-3, 0});
    Object& target = make("target", {0, 0}, circleOf(0.5f));
    EXPECT_EQ(step(), Log{});
    EXPECT_EQ(physics.bodyCount(), 2u);

    // The tool now reaches from -0.9 to 0.1 and the disc from -0.5 to 0.5, so they overlap.
    // Before, the tool's right edge stood at -2.5.
    tool.setPosition({-0.4f, 0, 0});
    EXPECT_EQ(step(), Log{"+tool target"});
    ASSERT_EQ(events.size(), 1u);
    // The text holds only names, so the handles are compared with the real objects: the tool was
    // made first and must be side a.
    EXPECT_EQ(events[0].a.get(), &tool);
    EXPECT_EQ(events[0].b.get(), &target);
    EXPECT_EQ(events[0].tagB, "Untagged");

    tool.setPosition({0.2f, 0.1f, 0});  // still over it
    EXPECT_EQ(step(), Log{});
    tool.setPosition({3, 0, 0});
    EXPECT_EQ(step(), Log{"-tool target"});
    EXPECT_EQ(events[0].b.get(), &target);
    // Once ended, the contact must not be reported again in later frames.
    EXPECT_EQ(run(10), Log{});
}

TEST_F(PhysicsTest, SensorMeetsEveryKindOfPartnerButTwoSolidFollowersNeverPair) {
    struct Case {
        const char* name;
        bool toolSolid;
        std::optional<BodyKind> targetBody;
        bool targetSolid;
        bool meets;
    };
    // The rows go through the partners a follower can have. A pair is reported only where at least
    // one side is a sensor; the last two rows are solid against an unmoving solid and stay silent.
    const Case cases[] = {
        {"sensor vs sensor follower", false, std::nullopt, false, true},
        {"sensor vs solid follower", false, std::nullopt, true, true},
        {"sensor vs static body", false, BodyKind::Static, true, true},
        {"sensor vs kinematic body", false, BodyKind::Kinematic, false, true},
        {"solid follower vs static body", true, BodyKind::Static, true, false},
        // Both sit on static bodies, which Box2D never pairs.
        {"solid follower vs solid follower", true, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Physics p;
        std::vector<ContactEvent> ev;
        Object& tool = w.create("tool");
        tool.setPosition({-3, 0, 0});
        // boxOf takes the trigger flag, the opposite of solid, hence the negation.
        tool.addCollider(boxOf({1, 1}, !c.toolSolid));
        Object& target = w.create("target");
        target.addCollider(boxOf({1, 1}, !c.targetSolid));
        if (c.targetBody) {
            target.body = std::make_unique<Body>();
            target.body->kind = *c.targetBody;
        }
        p.step(w, kFrame, ev);
        // Both boxes are 1 wide, so at 0.5 they overlap by half. The step before had the tool 3
        // away, so the contact can only come from this move.
        tool.setPosition({0.5f, 0, 0});
        p.step(w, kFrame, ev);
        ASSERT_EQ(ev.size(), c.meets ? 1u : 0u);
        if (c.meets) {
            EXPECT_TRUE(ev[0].begin);
            EXPECT_EQ(ev[0].a.get(), &tool);
        }
        EXPECT_EQ(target.position(), (Vec3{0, 0, 0}));  // a sensor pushes nothing
    }
}

// Followers left still long enough to sleep still meet whatever the game
// moves onto them, or switches on over them, and part from it again.
TEST_F(PhysicsTest, RestingFollowersStillMeetWhatMovesOrAppears) {
    struct Case {
        const char* name;
        bool moverSolid;
        bool restingSolid;
        bool switchOn;  // the mover's collider appears in place instead of moving in
    };
    // The rows cover both ways a contact can start over a sleeper, by moving in and by being
    // switched on, with each side in turn solid or sensor. No row has both solid, since such
    // followers never pair.
    const Case cases[] = {
        {"sensor moved onto a sensor", false, false, false},
        {"sensor moved onto a solid follower", false, true, false},
        {"solid follower moved onto a sensor", true, false, false},
        {"solid collider switched on over a sensor", true, false, true},
        {"sensor switched on over a sensor", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch sim;
        World& w = sim.w;
        Log& log = sim.log;
        Object& resting = w.create("resting");
        resting.addCollider(boxOf({1, 1}, !c.restingSolid));
        Object& mover = w.create("mover");
        mover.setPosition({c.switchOn ? 0.5f : -3.0f, 0, 0});
        Collider* collider = mover.addCollider(boxOf({1, 1}, !c.moverSolid));
        // The mover already stands over the resting box, so the disabled collider is all that
        // keeps the two apart during the wait.
        if (c.switchOn) collider->enabled = false;
        sim.frames(120);  // two seconds at rest: long enough for Box2D to let them sleep
        ASSERT_EQ(log, Log{});
        if (c.switchOn)
            collider->enabled = true;
        else
            mover.setPosition({0.5f, 0, 0});
        sim.frames(1);
        EXPECT_EQ(log, Log{"+resting mover"});
        sim.frames(120);
        // Another two seconds have passed, so the end must also be noticed after both have lain
        // still in contact.
        mover.setPosition({3, 0, 0});
        sim.frames(1);
        EXPECT_EQ(log, (Log{"+resting mover", "-resting mover"}));
    }
}

// A still scene is not stepped at all, and a follower at rest is not placed
// again: whatever changes about a sleeping follower, through its parent or
// straight on its collider, must still begin its contact in that very frame
// and end it when undone.
TEST_F(PhysicsTest, SleepingFollowerSeesEveryChangeInTheFrameItIsMade) {
    struct Case {
        const char* name;
        void (*change)(Object& parent, Collider& c, bool on);
    };
    // The mover, a unit sensor box, sits under a parent at (-3, 0); the
    // resting target is a unit sensor box at the origin.
    const Case cases[] = {
        {"parent moved",
         [](Object& parent, Collider&, bool on) {
             // Moves only the parent. The mover's own local position does not change, so the new
             // place has to be found through the hierarchy.
             parent.setPosition({on ? 0.5f : -3.0f, 0, 0});
         }},
        {"parent scaled",
         [](Object& parent, Collider&, bool on) {
             // At scale 7 the mover is 7 wide round x = -3 and reaches from -6.5 to 0.5, past the
             // target's left edge at -0.5.
             parent.setLocalScale({on ? 7.0f : 1.0f, 1});
         }},
        {"parent turned",
         [](Object& parent, Collider& c, bool on) {
             // The offset is the same in both states, so the turn is the only real change. At 90
             // degrees the box sits at (-3, 2.5), clear of the target; at 0 it sits at (-0.5, 0),
             // over it.
             c.offset = {2.5f, 0};
             parent.setRotation(on ? 0.0f : 90.0f);
         }},
        {"parent shown",
         [](Object& parent, Collider& c, bool on) {
             // The offset of 3 puts the box right on the target at the origin, so hiding the
             // parent is the only thing that keeps them apart.
             c.offset = {3, 0};
             parent.setActive(on);
         }},
        {"collider offset written",
         [](Object&, Collider& c, bool on) {
             c.offset = {on ? 3.0f : 0.0f, 0};
         }},
        {"collider grown",
         [](Object&, Collider& c, bool on) {
             // Written straight to the collider's field, with no call on the object that could
             // announce it. The reach is the same as for the scaled parent: -3 + 3.5 = 0.5.
             c.size = {on ? 7.0f : 1.0f, 1};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch sim;
        World& w = sim.w;
        Log& log = sim.log;
        Object& resting = w.create("resting");
        resting.addCollider(boxOf({1, 1}));
        Object& parent = w.create("parent");
        parent.setPosition({-3, 0, 0});
        Object& mover = w.create("mover");
        // With false the mover does not keep its place in the world but takes its local position
        // under the parent, which puts it at (-3, 0).
        mover.setParent(&parent, false);
        Collider& collider = *mover.addCollider(boxOf({1, 1}));
        // Sets up the apart state before the wait. The later calls then differ from it in one
        // thing only, the change the row is named after.
        c.change(parent, collider, false);
        sim.frames(120);  // long enough for Box2D to let both sleep
        ASSERT_EQ(log, Log{});
        c.change(parent, collider, true);
        sim.frames(1);
        EXPECT_EQ(log, Log{"+resting mover"});
        sim.frames(120);
        c.change(parent, collider, false);
        sim.frames(1);
        EXPECT_EQ(log, (Log{"+resting mover", "-resting mover"}));
    }
}

TEST_F(PhysicsTest, FollowerTracksItsObjectThroughParentMovesRotationAndScale) {
    struct Case {
        const char* name;
        void (*arrange)(Object& parent, Object& tool);
        bool touches;
    };
    // The target is a unit box at the origin; the tool, a unit box too,
    // starts 1.3 to its right (a gap of 0.3), then the game changes it.
    const Case cases[] = {
        {"left alone", [](Object&, Object&) {}, false},
        {"parent moved",
         [](Object& parent, Object&) {
             parent.setPosition({-0.5f, 0, 0});
         },
         true},
        {"scaled up",
         [](Object&, Object& t) {
             // Twice as wide, the tool reaches 1 to the left of 1.3, to 0.3.
             t.setLocalScale({2, 2});
         },
         true},
        {"mirrored and scaled",
         [](Object&, Object& t) {
             t.setLocalScale({2, 1});
             t.setMirrored(true);
         },
         true},
        {"parent scaled",
         [](Object& parent, Object&) {
             // The local 1.3 doubles to 2.6 under the scaled parent, and -1.3 + 2.6 is 1.3 again.
             // The tool's centre stays where it was, so the touch comes from its doubled size
             // alone.
             parent.setPosition({-1.3f, 0, 0});
             parent.setLocalScale({2, 2});
         },
         true},
        {"long bar upright",
         [](Object&, Object& t) {
             t.collider()->size = {0.2f, 2.4f};
         },
         false},
        {"long bar laid down",
         [](Object&, Object& t) {
             t.collider()->size = {0.2f, 2.4f};
             // Upright the bar reaches only 0.1 to the side, to 1.2. Laid down it reaches 1.2, so
             // its end is at 0.1, inside the target.
             t.setRotation(90);
         },
         true},
        {"vertical capsule",
         [](Object&, Object& t) {
             t.collider()->shape = ShapeKind::Capsule;
             t.collider()->size = {0.4f, 2.6f};
         },
         false},
        {"horizontal capsule",
         [](Object&, Object& t) {
             t.collider()->shape = ShapeKind::Capsule;
             // Lying, the capsule reaches 1.3 to the left, to x = 0. The upright one in the row
             // before reaches only 0.2, to 1.1.
             t.collider()->size = {2.6f, 0.4f};
         },
         true},
        // Laid down it is thin: a disc as wide would reach the target.
        {"horizontal capsule raised",
         [](Object&, Object& t) {
             t.collider()->shape = ShapeKind::Capsule;
             t.collider()->size = {2.6f, 0.4f};
             // Raised by 0.9 and 0.2 thick either way, its lowest point is at 0.7, above the
             // target's top at 0.5.
             t.collider()->offset = {0, 0.9f};
         },
         false},
        {"offset towards the target",
         [](Object&, Object& t) {
             // Moves the shape but not the object: the centre of the box goes to 0.9 and its edge
             // to 0.4.
             t.collider()->offset = {-0.4f, 0};
         },
         true},
        {"offset away, mirrored",
         [](Object&, Object& t) {
             t.collider()->offset = {0.4f, 0};
             // Mirroring turns the offset of 0.4 into -0.4, so this ends in the same place as the
             // row before. Without it the box would move away from the target.
             t.setMirrored(true);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Physics p;
        std::vector<ContactEvent> ev;
        Object& target = w.create("target");
        target.addCollider(boxOf({1, 1}));
        Object& parent = w.create("parent");
        Object& tool = w.create("tool");
        tool.setParent(&parent);
        tool.setLocalPosition({1.3f, 0, 0});
        tool.addCollider(boxOf({1, 1}));
        p.step(w, kFrame, ev);
        // Proves that the gap of 0.3 is a real gap, so the event counted after the change comes
        // from the change.
        ASSERT_TRUE(ev.empty());
        c.arrange(parent, tool);
        p.step(w, kFrame, ev);
        EXPECT_EQ(ev.size(), c.touches ? 1u : 0u);
    }
}

TEST_F(PhysicsTest, SeveralFixturesTouchingOneObjectReportOneBeginAndOneEnd) {
    make("target", {0, 0}, boxOf({1, 1}));
    // Two boxes, 1 apart, on one tool.
    Collider left = boxOf({0.5f, 0.5f});
    left.offset = {-0.5f, 0};
    Collider right = boxOf({0.5f, 0.5f});
    right.offset = {0.5f, 0};
    Object& tool = make("tool", {-3, 0}, {left, right});
    // A capsule (a box and two discs) and its own target further along.
    Object& pill = make("pill", {10, -3}, capsuleOf({0.6f, 2}));
    make("post", {10, 0}, boxOf({1, 1}));
    step();

    tool.setPosition({0, 0, 0});   // both boxes over the target
    pill.setPosition({10, 0, 0});  // all three parts over the post
    EXPECT_EQ(step(), (Log{"+target tool", "+pill post"}));
    // The left box now spans 0.35 to 0.85 and still covers the target's edge at 0.5, while the
    // right one starts at 1.35. One fixture ending its overlap must not end the contact of the
    // objects.
    tool.setPosition({1.1f, 0, 0});   // only the left box still over it
    // The pill is 2 high, so its lower end is at 0.3, below the post's top at 0.5. The disc there
    // has its centre at 1.3 - 0.7 = 0.6, and the box part starts at that height, already clear.
    pill.setPosition({10, 1.3f, 0});  // only the lower disc still over it
    EXPECT_EQ(step(), Log{});
    tool.setPosition({3, 0, 0});
    EXPECT_EQ(step(), Log{"-target tool"});
    pill.setPosition({10, 3, 0});
    EXPECT_EQ(step(), Log{"-pill post"});
}

TEST_F(PhysicsTest, CollidersOfOneObjectNeverReportEachOther) {
    struct Case {
        const char* name;
        bool withBody;
        bool secondSolid;
        std::size_t bodies;
    };
    const Case cases[] = {
        {"two sensors on a follower", false, false, 1},
        // A sensor and a solid need a dynamic and a static follower, which
        // Box2D would pair.
        {"sensor and solid on a follower", false, true, 2},
        {"two colliders on a simulated body", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Physics p;
        std::vector<ContactEvent> ev;
        Object& o = w.create("both");
        o.addCollider(boxOf({1, 1}));
        o.addCollider(boxOf({1, 1}, !c.secondSolid));
        if (c.withBody) {
            o.body = std::make_unique<Body>();
            o.body->kind = BodyKind::Kinematic;
        }
        for (int i = 0; i < 5; ++i) {
            // Moving the object a little each frame keeps its shapes changing place, so a pairing
            // between its own colliders would get the chance to show up.
            o.setPosition({0.1f * static_cast<float>(i), 0, 0});
            p.step(w, kFrame, ev);
        }
        EXPECT_TRUE(ev.empty());
        // The count shows how the colliders were shared out: one Box2D body where they can live
        // together, two where a follower mixes sensor and solid.
        EXPECT_EQ(p.bodyCount(), c.bodies);
    }
}

// --- Ends on disable and removal ------------------------------------------

enum class Way { SwitchOff, RemoveCollider, Hide, HideParent, RemoveObject, RemoveAndFree };

// One way for an open contact to end, and on which side. canComeBack is false where the object
// itself is removed, as nothing is left to switch on again.
struct EndCase {
    const char* name;
    Way way;
    bool onTool;  // which side goes
    bool canComeBack;
    bool spare = false;  // the side that goes has a second collider, far off
    // GoogleTest finds this through the argument's type and prints the name in messages instead of
    // the bytes of the struct.
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

// PhysicsTest already is a ::testing::Test, so just the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ContactEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEndTest, GoingAwayEndsTheOpenContactAndComingBackBeginsIt) {
    const EndCase& c = GetParam();
    // The target hangs under this holder so that the HideParent way can hide it without touching
    // the target itself.
    Object& holder = world.create("holder");
    Object& tool = make("tool", {0, 0});
    Object& target = make("target", {0.5f, 0});
    target.setParent(&holder);
    ASSERT_EQ(step(), Log{"+tool target"});

    Object& gone = c.onTool ? tool : target;
    Collider* collider = gone.collider();
    if (c.spare) {
        Collider far = boxOf({1, 1});
        // The second collider stands 10 above and touches nothing. The object therefore keeps a
        // shape in the physics when its first collider goes, and the contact must end all the
        // same.
        far.offset = {0, 10};
        gone.addCollider(far);
        ASSERT_EQ(step(), Log{});
    }
    switch (c.way) {
        case Way::SwitchOff:
            collider->enabled = false;
            break;
        case Way::RemoveCollider:
            // The pointer is of no use after this. The way back adds a new collider instead of
            // switching this one on again.
            gone.removeCollider(collider);
            break;
        case Way::Hide:
            gone.setActive(false);
            break;
        case Way::HideParent:
            (c.onTool ? tool : holder).setActive(false);
            break;
        case Way::RemoveObject:
            gone.remove();
            break;
        case Way::RemoveAndFree:
            // A contact handler removed it: the frame's sweep freed it before
            // physics saw it go.
            gone.remove();
            world.flushRemovals();
            break;
    }
    EXPECT_EQ(step(), Log{"-tool target"});
    ASSERT_EQ(events.size(), 1u);
    const bool objectGone = c.way == Way::RemoveObject || c.way == Way::RemoveAndFree;
    if (objectGone) {
        // A removed object must not be reachable through its notice, whether or not it has been
        // freed yet. The names in the text above still had to be right, so they cannot be read
        // from the object at this point.
        EXPECT_FALSE(c.onTool ? events[0].a : events[0].b);
    } else {
        EXPECT_EQ(events[0].a.get(), &tool);
        EXPECT_EQ(events[0].b.get(), &target);
    }
    EXPECT_EQ(run(5), Log{});
    if (!c.canComeBack) return;

    switch (c.way) {
        case Way::SwitchOff:
            collider->enabled = true;
            break;
        case Way::RemoveCollider:
            gone.addCollider(boxOf({1, 1}));
            break;
        case Way::Hide:
            gone.setActive(true);
            break;
        case Way::HideParent:
            (c.onTool ? tool : holder).setActive(true);
            break;
        // Rows with these two ways have canComeBack false and returned above; the labels are there
        // to make the switch complete.
        case Way::RemoveObject:
        case Way::RemoveAndFree:
            break;
    }
    // Coming back counts as a new contact, with a begin of its own, and leaves no memory of the
    // ended one.
    EXPECT_EQ(step(), Log{"+tool target"});
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ContactEndTest,
    ::testing::Values(EndCase{"SwitchOffTool", Way::SwitchOff, true, true},
                      EndCase{"SwitchOffTarget", Way::SwitchOff, false, true},
                      EndCase{"RemoveToolCollider", Way::RemoveCollider, true, true},
                      EndCase{"SwitchOffOneOfTwo", Way::SwitchOff, true, true, true},
                      EndCase{"RemoveOneOfTwo", Way::RemoveCollider, false, true, true},
                      EndCase{"RemoveTargetCollider", Way::RemoveCollider, false, true},
                      EndCase{"HideTool", Way::Hide, true, true},
                      EndCase{"HideTarget", Way::Hide, false, true},
                      EndCase{"HideTargetParent", Way::HideParent, false, true},
                      EndCase{"RemoveTool", Way::RemoveObject, true, false},
                      EndCase{"RemoveTarget", Way::RemoveObject, false, false},
                      EndCase{"FreeTool", Way::RemoveAndFree, true, false},
                      EndCase{"FreeTarget", Way::RemoveAndFree, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, EndNoticeKeepsTheNamesOfAnObjectThatHasGone) {
    Object& tool = make("tool", {0, 0});
    Object& dot = make("dot", {0.5f, 0});
    // Set before the first step, so the tag is known when the contact begins and can still be told
    // after the object has been freed.
    dot.setTag("Dot");
    step();
    dot.remove();
    world.flushRemovals();
    ASSERT_EQ(step(), Log{"-tool dot"});
    EXPECT_EQ(events[0].a.get(), &tool);
    EXPECT_FALSE(events[0].b);
    EXPECT_EQ(events[0].tagB, "Dot");
    // The Box2D body of the freed dot is gone as well; only the tool's is left.
    EXPECT_EQ(physics.bodyCount(), 1u);
}

TEST_F(PhysicsTest, ColliderAttachedAtRunTimeTakesPart) {
    // The vector is spelled out because a bare {} would fit the single-collider overload too. An
    // object without colliders gets no body, so the count below is 1.
    Object& tool = make("tool", {0, 0}, std::vector<Collider>{});
    make("nut", {0.5f, 0});
    EXPECT_EQ(step(), Log{});
    EXPECT_EQ(physics.bodyCount(), 1u);

    tool.addCollider(circleOf(0.3f));
    EXPECT_EQ(step(), Log{"+tool nut"});
    EXPECT_EQ(physics.bodyCount(), 2u);
    // A second one over the same nut is the same contact.
    tool.addCollider(boxOf({0.5f, 0.5f}));
    EXPECT_EQ(step(), Log{});
    // Takes away the oldest collider each time: first the disc, which leaves the box over the nut
    // and the contact open, then the box, which ends it.
    tool.removeCollider(tool.colliders.front().get());
    EXPECT_EQ(step(), Log{});
    tool.removeCollider(tool.colliders.front().get());
    EXPECT_EQ(step(), Log{"-tool nut"});
    EXPECT_EQ(physics.bodyCount(), 1u);
}

TEST_F(PhysicsTest, ColliderRebuiltAtANewSizeKeepsItsContactOpen) {
    Object& tool = make("tool", {0, 0});
    make("target", {0.8f, 0});
    ASSERT_EQ(step(), Log{"+tool target"});
    // A changed scale needs new shapes, and with them Box2D sees new contacts. The object pair
    // never came apart, so neither an end nor a begin may be reported.
    tool.setLocalScale({1.2f, 1.2f});
    EXPECT_EQ(step(), Log{});
    tool.collider()->trigger = false;  // moves to a static follower
    EXPECT_EQ(step(), Log{});
    // At scale 0.2 the tool reaches only to 0.1, and the target starts at 0.3, so this time the
    // rebuild does part them.
    tool.setLocalScale({0.2f, 0.2f});
    EXPECT_EQ(step(), Log{"-tool target"});
}

TEST_F(PhysicsTest, ClearDropsEveryBodySilently) {
    make("tool", {0, 0});
    make("target", {0.5f, 0});
    ASSERT_EQ(step(), Log{"+tool target"});
    physics.clear();
    // The log of the next step has a begin and no end before it, so clear() must not save up end
    // notices either.
    EXPECT_EQ(physics.bodyCount(), 0u);
    // Objects still here after a clear are new to the physics.
    EXPECT_EQ(step(), Log{"+tool target"});
}

TEST_F(PhysicsTest, HeldTimeStillReportsContactsFromGameMoves) {
    Object& tool = make("tool", {-3, 0});
    make("target", {0, 0});
    Object& ball = makeBody("ball", {5, 5}, BodyKind::Dynamic, circleOf(0.5f));
    step();
    // Read after the first step, in which the ball has already begun to fall. Only the two steps
    // with no time in them are to leave it in place.
    const Vec3 ballAt = ball.position();

    tool.setPosition({0.3f, 0, 0});
    // A step of zero length moves no simulated body but must still look for overlaps, so tools
    // keep working while the game's time stands still.
    EXPECT_EQ(step(0), Log{"+tool target"});
    tool.setPosition({-3, 0, 0});
    EXPECT_EQ(step(0), Log{"-tool target"});
    EXPECT_EQ(ball.position(), ballAt);  // nothing falls while time is held
}

// --- Simulated bodies --------------------------------------------------------

TEST_F(PhysicsTest, FallingBodyLandsOnAStaticSolidAndRestsThere) {
    struct Case {
        const char* name;
        bool groundHasBody;
    };
    for (const Case& c : {Case{"static body", true}, Case{"solid follower", false}}) {
        SCOPED_TRACE(c.name);
        World w;
        Physics p;
        std::vector<ContactEvent> ev;
        Object& ground = w.create("ground");
        ground.addCollider(boxOf({10, 1}, false));
        if (c.groundHasBody) {
            ground.body = std::make_unique<Body>();
            ground.body->kind = BodyKind::Static;
        }
        Object& bag = w.create("bag");
        bag.setPosition({0, 3, 2});
        bag.addCollider(boxOf({1, 1}, false));
        bag.body = std::make_unique<Body>();

        int begins = 0;
        for (int i = 0; i < 120; ++i) {
            ev.clear();
            p.step(w, kFrame, ev);
            for (const ContactEvent& e : ev) {
                EXPECT_TRUE(e.begin);
                EXPECT_EQ(e.a.get(), &ground);
                EXPECT_EQ(e.b.get(), &bag);
                ++begins;
            }
        }
        EXPECT_EQ(begins, 1);
        EXPECT_NEAR(bag.position().y, 1.0f, 0.03f);
        EXPECT_EQ(bag.position().z, 2.0f);  // depth is the game's
        EXPECT_NEAR(bag.body->velocity().y, 0.0f, 0.05f);
        EXPECT_EQ(ground.position(), (Vec3{0, 0, 0}));
    }
}

TEST_F(PhysicsTest, GravityScaleSetsTheFall) {
    struct Case {
        float scale;
        float drop;  // after one second
    };
    // Box2D integrates velocity first: sum of g*dt*k*dt for k = 1..60.
    const float full = 9.81f * kFrame * kFrame * 60 * 61 / 2;
    for (const Case& c : {Case{0, 0}, Case{0.5f, full / 2}, Case{1, full}, Case{-1, -full}}) {
        SCOPED_TRACE(c.scale);
        World w;
        Physics p;
        std::vector<ContactEvent> ev;
        Object& o = w.create("balloon");
        o.addCollider(circleOf(0.5f));
        o.body = std::make_unique<Body>();
        o.body->gravityScale = c.scale;
        for (int i = 0; i < 60; ++i) p.step(w, kFrame, ev);
        EXPECT_NEAR(-o.position().y, c.drop, 0.01f);
        EXPECT_NEAR(o.body->velocity().y, -9.81f * c.scale, 0.01f);
    }
}

TEST_F(PhysicsTest, LongFrameIsSteppedInFrameSizedPiecesAndCapped) {
    struct Case {
        float dt;
        int frames;  // the same fall in ordinary frames
    };
    // The last row sets the cap: a frame of a whole second moves the world no further than 8
    // ordinary frames, so a long stall does not send everything flying.
    for (const Case& c : {Case{kFrame, 1}, Case{4 * kFrame, 4}, Case{1.0f, 8}}) {
        SCOPED_TRACE(c.dt);
        World w;
        Physics p;
        std::vector<ContactEvent> ev;
        Object& once = w.create("once");
        once.addCollider(circleOf(0.2f));
        once.body = std::make_unique<Body>();
        World w2;
        Physics p2;
        Object& framed = w2.create("framed");
        framed.addCollider(circleOf(0.2f));
        framed.body = std::make_unique<Body>();

        p.step(w, c.dt, ev);
        for (int i = 0; i < c.frames; ++i) p2.step(w2, kFrame, ev);
        EXPECT_NEAR(once.position().y, framed.position().y, 1e-5f);
        // Guards the comparison above, which two bodies that never moved would also pass.
        EXPECT_LT(once.position().y, 0.0f);
    }
}

TEST_F(PhysicsTest, SetGravityChangesTheFall) {
    physics.setGravity({3, 0});
    Object& o = makeBody("leaf", {0, 0}, BodyKind::Dynamic, circleOf(0.2f));
    run(60);
    // The same sum as for the fall, with 3 in place of 9.81: about 1.53. With no pull along y,
    // that coordinate must stay exactly 0.
    EXPECT_NEAR(o.position().x, 3 * kFrame * kFrame * 60 * 61 / 2, 0.01f);
    EXPECT_EQ(o.position().y, 0.0f);
}

TEST_F(PhysicsTest, FrozenPositionHoldsAgainstGravityUntilFreed) {
    Object& bag = makeBody("bag", {1, 4}, BodyKind::Dynamic, boxOf({1, 1}, false));
    BodyRef(bag).freeze();
    run(60);
    EXPECT_EQ(bag.position(), (Vec3{1, 4, 0}));
    EXPECT_EQ(bag.body->velocity(), (Vec2{0, 0}));

    // The game may still place it; it stays where it is put.
    bag.setPosition({2, 5, 0});
    run(30);
    EXPECT_EQ(bag.position(), (Vec3{2, 5, 0}));

    // Nor does a crate dropped on it push it down.
    Object& crate = makeBody("crate", {2, 7}, BodyKind::Dynamic, boxOf({0.8f, 0.8f}, false));
    run(90);
    EXPECT_EQ(bag.position(), (Vec3{2, 5, 0}));
    EXPECT_NEAR(crate.position().y, 5.9f, 0.03f);  // resting on it

    BodyRef(bag).free();
    run(30);
    EXPECT_LT(bag.position().y, 4.0f);
    EXPECT_LT(bag.body->velocity().y, -1.0f);
    EXPECT_NEAR(bag.position().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, FreezeRotationKeepsABodyUprightOnARamp) {
    // The free box tips over until it lies flat on the ramp, which is turned by 30 degrees; the
    // frozen one must stay at exactly 0. The free box may also have rolled over, and a square
    // looks the same every 90 degrees, so its angle is taken modulo 90. Adding 360 first keeps the
    // value positive: -60 becomes 300, which leaves 30.
    for (const bool freeze : {false, true}) {
        SCOPED_TRACE(freeze);
        World w;
        Physics p;
        std::vector<ContactEvent> ev;
        Object& ramp = w.create("ramp");
        ramp.setRotation(30);
        ramp.addCollider(boxOf({10, 0.5f}, false));
        Object& box = w.create("box");
        box.setPosition({0, 1.5f, 0});
        box.addCollider(boxOf({0.6f, 0.6f}, false));
        box.body = std::make_unique<Body>();
        box.body->freezeRotation = freeze;
        for (int i = 0; i < 90; ++i) p.step(w, kFrame, ev);
        if (freeze)
            EXPECT_EQ(box.rotation(), 0.0f);
        else
            EXPECT_NEAR(std::fmod(box.rotation() + 360.0f, 90.0f), 30.0f, 3.0f);
    }
}

TEST_F(PhysicsTest, GameMovesTeleportASimulatedBody) {
    Object& ground = makeBody("ground", {0, 0}, BodyKind::Static, boxOf({20, 1}, false));
    // Starts exactly on the ground: the top at 0.5 plus half the crate's height.
    Object& crate = makeBody("crate", {0, 1}, BodyKind::Dynamic, boxOf({1, 1}, false));
    run(30);
    ASSERT_NEAR(crate.position().y, 1.0f, 0.03f);

    crate.setPosition({4, 1, 0});
    crate.setRotation(90);
    run(2);
    EXPECT_NEAR(crate.position().x, 4.0f, 0.01f);
    // Half a turn apart the box looks the same, and the sign of the angle is left open.
    EXPECT_NEAR(std::abs(crate.rotation()), 90.0f, 0.5f);

    // Moving the static ground moves what the crate rests on.
    ground.setPosition({0, -2, 0});
    // The ground's top is now at -1.5, so the crate has to drop 2 units and come to rest at -1. It
    // takes about 0.64 seconds, and the run lasts one.
    run(60);
    EXPECT_NEAR(crate.position().y, -1.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyMovesAtTheVelocityTheGameGives) {
    Object& cart = makeBody("cart", {0, 0}, BodyKind::Kinematic, boxOf({1, 1}));
    BodyRef(cart).setVelocity({2, 0});
    run(30);
    EXPECT_NEAR(cart.position().x, 1.0f, 1e-3f);
    EXPECT_EQ(cart.position().y, 0.0f);  // no gravity on kinematic bodies
    BodyRef(cart).setVelocity({0, 0});
    run(30);
    EXPECT_NEAR(cart.position().x, 1.0f, 1e-3f);
}

// An asked velocity is applied once, at the next step the body takes part
// in, and the simulation carries on from it; until then the body reports
// what it had.
TEST_F(PhysicsTest, AskedVelocityIsAppliedOnceAtTheNextStep) {
    for (const bool hiddenWhenAsked : {false, true}) {
        SCOPED_TRACE(hiddenWhenAsked ? "asked while hidden" : "asked while shown");
        Scratch sim;
        Object& ball = sim.w.create("ball");
        ball.setPosition({0, 10, 0});
        ball.addCollider(circleOf(0.2f));
        ball.body = std::make_unique<Body>();
        sim.frames(30);
        const Vec2 fell = ball.body->velocity();
        ASSERT_LT(fell.y, -4.0f);
        if (hiddenWhenAsked) ball.setActive(false);
        BodyRef(ball).setVelocity({3, 0});
        EXPECT_EQ(BodyRef(ball).velocity(), fell) << "reported, not asked";
        if (hiddenWhenAsked) {
            sim.frames(5);
            ball.setActive(true);
        }
        sim.frames(1);
        EXPECT_NEAR(ball.body->velocity().x, 3.0f, 1e-4f);
        EXPECT_NEAR(ball.body->velocity().y, -9.81f * kFrame, 1e-3f);
        sim.frames(29);  // gravity goes on from the asked velocity, not from it again
        EXPECT_NEAR(ball.body->velocity().y, -9.81f * kFrame * 30, 0.01f);
        EXPECT_NEAR(ball.body->velocity().x, 3.0f, 1e-4f);
    }
}

TEST_F(PhysicsTest, BodyKindChangesAtRunTime) {
    Object& bag = makeBody("bag", {0, 10}, BodyKind::Static, boxOf({1, 1}, false));
    run(30);
    EXPECT_EQ(bag.position().y, 10.0f);
    bag.body->kind = BodyKind::Dynamic;
    run(30);
    // Half a second of falling is about 1.27 units, which puts the bag near 8.73.
    EXPECT_LT(bag.position().y, 9.0f);
    bag.body.reset();  // now a solid follower: it stays put
    const Vec3 at = bag.position();
    run(30);
    EXPECT_EQ(bag.position(), at);
    // Each change of kind must replace the Box2D body and not add another beside it.
    EXPECT_EQ(physics.bodyCount(), 1u);
}

// --- Surface drive -------------------------------------------------------------

// A positive speed runs clockwise round the belt: what lies on top goes
// towards +x, whichever way up the belt is; what clings underneath goes back.
TEST_F(PhysicsTest, DrivenBeltCarriesWhatLiesOnItAndStopsWhenSwitchedOff) {
    struct Case {
        const char* name;
        float speed;
        float beltTurn;
        bool beltHasBody;
        bool underneath;  // gravity up, the bag pressed to the belt's underside
        float expected;   // the bag's speed along x
    };
    const Case cases[] = {
        {"forwards", 1.5f, 0, true, false, 1.5f},
        {"backwards", -1.5f, 0, true, false, -1.5f},
        {"belt without a body", 1.5f, 0, false, false, 1.5f},
        {"belt turned over", 1.5f, 180, true, false, 1.5f},
        {"underneath", 1.5f, 0, true, true, -1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch sim;
        World& w = sim.w;
        if (c.underneath) sim.p.setGravity({0, 9.81f});
        Object& belt = w.create("belt");
        belt.setRotation(c.beltTurn);
        Collider* surface = belt.addCollider(boxOf({20, 0.5f}, false));
        surface->surfaceSpeed = c.speed;
        if (c.beltHasBody) {
            belt.body = std::make_unique<Body>();
            belt.body->kind = BodyKind::Static;
        }
        Object& bag = w.create("bag");
        bag.setPosition({0, c.underneath ? -0.6f : 0.6f, 0});
        bag.addCollider(boxOf({0.6f, 0.6f}, false));
        bag.body = std::make_unique<Body>();
        bag.body->freezeRotation = true;

        sim.frames(30);  // settles; a speed alone does not drive
        EXPECT_NEAR(bag.position().x, 0.0f, 1e-3f);

        ColliderRef(belt).driveSurface(true);
        sim.frames(60);
        EXPECT_GT(bag.position().x * c.expected, 0.5f * std::abs(c.expected));
        EXPECT_NEAR(bag.body->velocity().x, c.expected, 0.05f);

        ColliderRef(belt).driveSurface(false);
        sim.frames(60);
        const float stoppedAt = bag.position().x;
        sim.frames(30);
        EXPECT_NEAR(bag.position().x, stoppedAt, 1e-3f);
        EXPECT_NEAR(bag.body->velocity().x, 0.0f, 1e-3f);
    }
}

// A bag left long enough on a still belt falls asleep; the belt's drive and
// the game's freeing it must still move it in the very frame they happen.
TEST_F(PhysicsTest, SleepingBagIsCarriedTheFrameTheBeltStarts) {
    struct Case {
        const char* name;
        std::optional<BodyKind> belt;  // none: the belt only follows its object
        bool frozen;                   // held until the frame before the drive starts
    };
    const Case cases[] = {
        {"static belt", BodyKind::Static, false},
        {"kinematic belt", BodyKind::Kinematic, false},
        {"belt without a body", std::nullopt, false},
        {"frozen bag freed", BodyKind::Static, true},
        {"frozen bag freed on a follower belt", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch sim;
        World& w = sim.w;
        Object& belt = w.create("belt");
        Collider* surface = belt.addCollider(boxOf({20, 0.5f}, false));
        surface->surfaceSpeed = 2;
        if (c.belt) {
            belt.body = std::make_unique<Body>();
            belt.body->kind = *c.belt;
        }
        Object& bag = w.create("bag");
        bag.setPosition({0, 0.55f, 0});
        bag.addCollider(boxOf({0.6f, 0.6f}, false));
        bag.body = std::make_unique<Body>();
        bag.body->freezeRotation = true;
        bag.body->freezePosition = c.frozen;
        sim.frames(180);  // long past Box2D's time to fall asleep
        const float restedAt = bag.position().x;
        ASSERT_NEAR(restedAt, 0.0f, 1e-3f);
        if (c.frozen) {
            BodyRef(bag).free();
            sim.frames(1);
        }
        ColliderRef(belt).driveSurface(true);
        sim.frames(1);
        EXPECT_GT(bag.position().x, restedAt);
        sim.frames(60);
        EXPECT_GT(bag.position().x, 1.0f);
        EXPECT_NEAR(bag.body->velocity().x, 2.0f, 0.05f);
        EXPECT_NEAR(bag.position().y, 0.55f, 0.03f);  // carried, not dropped through
    }
}

TEST_F(PhysicsTest, BagCarriedIntoTheStopperIsFrozenThereAndTheContactStays) {
    Object& belt = makeBody("belt", {0, 0}, BodyKind::Static, boxOf({20, 0.5f}, false));
    belt.collider()->surfaceSpeed = 2;
    ColliderRef(belt).driveSurface(true);
    makeBody("stopper", {3, 0.75f}, BodyKind::Static, boxOf({0.5f, 1}));  // a sensor post
    Object& bag = makeBody("bag", {0, 0.6f}, BodyKind::Dynamic, boxOf({0.6f, 0.6f}, false));
    bag.body->freezeRotation = true;

    Log seen;
    for (int i = 0; i < 240; ++i) {
        for (const std::string& s : step()) {
            seen.push_back(s);
            // What the stopper's contact handler does.
            if (s == "+stopper bag") BodyRef(bag).freeze();
        }
    }
    EXPECT_EQ(seen, (Log{"+belt bag", "+stopper bag"}));
    const float stoppedAt = bag.position().x;
    EXPECT_NEAR(stoppedAt, 3 - 0.25f - 0.3f, 0.1f);
    run(60);
    EXPECT_EQ(bag.position().x, stoppedAt);
}

// --- Order ---------------------------------------------------------------------

// Box2D reports its newest contacts first: dots moved onto the tool one
// after another would come out backwards.
TEST_F(PhysicsTest, NoticesComeEndsFirstThenBySerial) {
    make("tool", {0, 0}, boxOf({0.2f, 0.2f}));
    std::vector<Object*> dots;
    for (const char* name : {"d1", "d2", "d3"})
        dots.push_back(&make(name, {-5, 0}, circleOf(0.3f)));
    Object& far = make("far", {5, 0});
    // The dots share one spot, so what they may report about each other belongs to this step,
    // which is not checked. They later move together, so nothing between them changes.
    step();
    for (Object* d : dots) d->setPosition({0, 0, 0});
    EXPECT_EQ(step(), (Log{"+tool d1", "+tool d2", "+tool d3"}));
    for (Object* d : dots) d->setPosition({-5, 0, 0});
    // Moving the dots off and the other box on in the same frame gives ends and a begin together.
    // The ends must come first, and each group must follow the order in which the objects were
    // made.
    far.setPosition({0, 0, 0});
    EXPECT_EQ(step(), (Log{"-tool d1", "-tool d2", "-tool d3", "+tool far"}));
    far.setPosition({5, 0, 0});
    for (Object* d : dots) d->setPosition({0, 0, 0});
    // The mirror image of the step before: now the object made last is the one that ends, so an
    // order by age alone would put it at the back.
    EXPECT_EQ(step(), (Log{"-tool far", "+tool d1", "+tool d2", "+tool d3"}));
}

// Plays a fixed scene with a lot going on and returns its notices. Nothing in it depends on a
// clock or on chance, so two calls can be compared line by line.
Log scriptedRun() {
    World w;
    Physics p;
    std::vector<ContactEvent> ev;
    Object& ground = w.create("ground");
    ground.addCollider(boxOf({20, 1}, false));
    Object& tool = w.create("tool");
    tool.addCollider(circleOf(0.4f));
    for (int i = 0; i < 8; ++i) {
        Object& o = w.create("dot" + std::to_string(i));
        // The dots stand 0.7 apart with a radius of 0.3, from -2.5 to 2.4, so they do not touch
        // each other but lie in the way of the tool and the balls.
        o.setPosition({static_cast<float>(i) * 0.7f - 2.5f, 2, 0});
        o.addCollider(circleOf(0.3f));
    }
    for (int i = 0; i < 4; ++i) {
        Object& o = w.create("ball" + std::to_string(i));
        // Each ball starts 0.3 higher than the one before, so they pass the dots and land in
        // different frames.
        o.setPosition({static_cast<float>(i) - 1.5f, 4.0f + 0.3f * static_cast<float>(i), 0});
        o.addCollider(circleOf(0.3f));
        o.addCollider(boxOf({0.5f, 0.5f}, false));
        o.body = std::make_unique<Body>();
    }
    Log log;
    for (int frame = 0; frame < 180; ++frame) {
        // Moves the tool from -3 to about 4.2 over the run, along the whole row of dots.
        tool.setPosition({-3.0f + 0.04f * static_cast<float>(frame), 2, 0});
        ev.clear();
        p.step(w, kFrame, ev);
        // The frame number is part of each entry, so two runs differ even if the same notices come
        // one frame apart.
        for (const ContactEvent& e : ev)
            log.push_back(std::to_string(frame) + (e.begin ? " +" : " -") + e.nameA + " " +
                          e.nameB);
    }
    return log;
}

TEST_F(PhysicsTest, IdenticalRunsGiveIdenticalNotices) {
    const Log first = scriptedRun();
    // Two empty logs would be equal as well, so the run has to have produced a fair number of
    // notices first.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(scriptedRun(), first);
}

}  // namespace
