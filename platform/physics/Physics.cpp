#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/Outline.h"
#include "platform/scene/World.h"

namespace frock {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A frame longer than this (a hitch) is cut into equal pieces so nothing
// tunnels through the belt; past kMostSubSteps the game slows down instead.
constexpr float kLongestStep = 1.0f / 60.0f;
constexpr int kMostSubSteps = 8;
// Box2D cannot build a shape thinner than its slop (a collider scaled to
// nothing during a pop-in tween) or one larger than its world.
constexpr float kSmallestExtent = b2_linearSlop;
constexpr float kLargestExtent = 1000.0f;
constexpr float kDensity = 1.0f;
constexpr float kFriction = 0.6f;

// Also maps NaN from a broken scene to the smallest shape.
float extent(float v) {
    return v > kSmallestExtent ? std::min(v, kLargestExtent) : kSmallestExtent;
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Far beyond any scene, yet where floats still resolve a hundredth.
constexpr float kFarthest = 1e5f;

b2Vec2 toB2(Vec2 v) {
    return {std::clamp(v.x, -kFarthest, kFarthest), std::clamp(v.y, -kFarthest, kFarthest)};
}

// How far a shape's centre may lie from its body. Box2D takes the inertia
// about the centre of mass as the difference of two terms that grow with the
// square of the offset; a small shape far out cancels to nothing and Box2D
// asserts. Scenes keep colliders close; past this a broken value is pulled in.
Vec2 clampCentre(Vec2 c, float extentOfShape) {
    const float limit = std::min(kLargestExtent, 300.0f * extentOfShape);
    if (!finite(c)) return {};
    return {std::clamp(c.x, -limit, limit), std::clamp(c.y, -limit, limit)};
}

b2BodyType typeOf(BodyKind k) {
    switch (k) {
        case BodyKind::Kinematic:
            return b2_kinematicBody;
        case BodyKind::Static:
            return b2_staticBody;
        case BodyKind::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// What a collider's fixtures were built from: when any of it changes (the
// game scaled the object, made a trigger solid) the fixtures are rebuilt.
struct ShapeKey {
    ShapeKind shape = ShapeKind::Box;
    Vec2 half;                                         // box and capsule, in world units
    float radius = 0;                                  // circle
    std::array<Vec2, Collider::kMostPoints> points{};  // polygon, about the centre
    int pointCount = 0;
    Vec2 centre;  // in the body's frame
    bool sensor = true;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

// The collider as Box2D should see it, with the object's world scale applied.
// The centre is the scaled offset: the body carries the object's rotation.
ShapeKey keyOf(const Collider& c, Vec2 scale) {
    ShapeKey k;
    k.shape = c.shape;
    k.sensor = c.trigger;
    const Vec2 s{std::abs(scale.x), std::abs(scale.y)};
    if (c.shape == ShapeKind::Circle) {
        k.radius = extent(c.radius * std::max(s.x, s.y));
    } else if (c.shape == ShapeKind::Polygon) {
        // Scaled with its sign: a mirrored outline runs the other way round,
        // which Box2D sorts out itself.
        k.pointCount = c.pointCount;
        for (int i = 0; i < c.pointCount; ++i) {
            const Vec2 p = c.points[static_cast<std::size_t>(i)];
            k.points[static_cast<std::size_t>(i)] = {
                std::clamp(p.x * scale.x, -kLargestExtent, kLargestExtent),
                std::clamp(p.y * scale.y, -kLargestExtent, kLargestExtent)};
            k.half = {std::max(k.half.x, std::abs(p.x * scale.x)),
                      std::max(k.half.y, std::abs(p.y * scale.y))};
        }
        k.half = {extent(k.half.x), extent(k.half.y)};
    } else {
        k.half = {extent(c.size.x * s.x * 0.5f), extent(c.size.y * s.y * 0.5f)};
    }
    k.centre = clampCentre({c.offset.x * scale.x, c.offset.y * scale.y},
                           std::max({k.radius, k.half.x, k.half.y}));
    return k;
}

struct ObjectRecord;

struct ColliderRecord {
    const Collider* source = nullptr;
    std::uint32_t id = 0;
    ObjectRecord* owner = nullptr;
    b2Body* body = nullptr;
    // A capsule is a box between two circles.
    std::array<b2Fixture*, 3> fixtures{};
    int fixtureCount = 0;
    ShapeKey key;
    Collider built;  // the collider as its fixtures were last checked against
    float driveSpeed = 0;
    std::uint32_t seen = 0;
};

// What a collider's fixtures are built from, before the object's scale.
bool sameShape(const Collider& a, const Collider& b) {
    return a.shape == b.shape && a.size == b.size && a.radius == b.radius && a.offset == b.offset &&
           a.trigger == b.trigger && a.pointCount == b.pointCount && a.points == b.points;
}

float driveOf(const Collider& c) {
    return c.surfaceSpeed && c.surfaceDriveOn ? *c.surfaceSpeed : 0.0f;
}

// The physics side of one object. Simulated objects (with a Body) have one
// body; the others have up to two followers, one for sensors and one for
// solid colliders, as Box2D cannot mix the two kinds of body.
struct ObjectRecord {
    ObjectRef ref;
    std::uint64_t serial = 0;
    b2Body* simulated = nullptr;
    b2Body* sensorFollower = nullptr;
    b2Body* solidFollower = nullptr;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    // The object's place as the last step left it, to tell a move by the
    // game (a teleport) from the simulation's own.
    Vec2 lastPosition;
    float lastRotation = 0;
    // The body's place before the step, so a body at rest writes nothing.
    b2Vec2 bodyPosition{0, 0};
    float bodyAngle = 0;
    b2Vec2 heldPosition{0, 0};  // while the position is frozen
    bool frozen = false;
    std::uint32_t seen = 0;
    // The object's moves() when the mirror last followed it.
    std::uint64_t followedMoves = 0;
};

ColliderRecord& recordOf(b2Fixture* f) {
    return *reinterpret_cast<ColliderRecord*>(f->GetUserData().pointer);
}

struct PairKey {
    std::uint64_t low = 0, high = 0;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

// Two objects in contact through any number of fixture pairs.
struct PairState {
    ObjectRef a, b;
    std::string nameA, tagA, nameB, tagB;
    int touching = 0;
    int touchingBefore = 0;      // at the start of this step, once `dirty`
    bool touchedInStep = false;  // it touched at some piece of this step
    bool dirty = false;
};

}  // namespace

struct Physics::Impl : b2ContactListener, b2ContactFilter {
    Vec2 gravity{0, -9.81f};
    // By serial. Nodes stay put, so collider records may point at theirs.
    std::unordered_map<std::uint64_t, ObjectRecord> records;
    std::map<PairKey, PairState> pairs;
    std::vector<std::map<PairKey, PairState>::iterator> changed;
    std::vector<ObjectRecord*> simulatedThisStep;
    std::vector<ObjectRecord*> frozenThisStep;
    // A follower that moved further in one frame than its own size: it is
    // carried along its path piece by piece, so a fast swipe meets every
    // target it crosses rather than jumping over them.
    struct Sweep {
        b2Body* body;
        b2Vec2 from, to;
    };
    std::vector<Sweep> sweeps;
    int sweepPieces = 1;
    std::uint32_t stamp = 0;
    // The objects with a body or any collider, on or off, shown or not, in
    // the world's order: gathered again only when the world's shape changed
    // (an object made or gone, a collider added or removed), so a frame
    // visits only these rather than every object.
    std::vector<Object*> candidates;
    const World* candidatesOf = nullptr;
    std::uint64_t candidatesShape = 0;
    // This frame's sync changed something Box2D must see: a body placed,
    // made or dropped, a fixture built or destroyed.
    bool touched = false;
    // Last, so it goes first: its fixtures point at the records above.
    std::unique_ptr<b2World> world;

    Impl() { makeWorld(); }

    void makeWorld() {
        world = std::make_unique<b2World>(toB2(gravity));
        world->SetContactListener(this);
        world->SetContactFilter(this);
        // Bodies at rest sleep, so a still scene costs Box2D next to
        // nothing; whatever moves or changes a body wakes it and the bodies
        // about it (wake below), as Box2D only updates a contact with an
        // awake body: a bag asleep on a belt moves the frame its drive comes
        // on, a frozen one the frame it is freed.
        world->SetAllowSleeping(true);
    }

    // Wakes a follower that moved or changed: a dynamic one itself; a static
    // one cannot be awake, so the bodies it touched and those it now
    // overlaps wake instead, to see it arrive or leave.
    void wake(b2Body& b) {
        if (b.GetType() != b2_staticBody) {
            b.SetAwake(true);
            return;
        }
        for (b2ContactEdge* e = b.GetContactList(); e; e = e->next) e->other->SetAwake(true);
        struct Waker : b2QueryCallback {
            bool ReportFixture(b2Fixture* f) override {
                f->GetBody()->SetAwake(true);
                return true;
            }
        } waker;
        for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext())
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
                world->QueryAABB(&waker, f->GetAABB(i));
    }

    // A surface drive switched on, off or changed: what lies on the belt
    // must move with it (or stop), asleep or not.
    static void wakeTouching(b2Body& b) {
        b.SetAwake(true);
        for (b2ContactEdge* e = b.GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }

    static void setDrive(ColliderRecord& cr, float speed) {
        if (speed != cr.driveSpeed && cr.body) wakeTouching(*cr.body);
        cr.driveSpeed = speed;
    }

    // --- Box2D callbacks: they only count; events go out after the step. ---

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return recordOf(a).owner != recordOf(b).owner;
    }

    void BeginContact(b2Contact* c) override { touch(*c, +1); }
    void EndContact(b2Contact* c) override { touch(*c, -1); }

    // The solver drives the tangential relative speed of the contact towards
    // this, along the normal turned clockwise: for either fixture order a
    // positive speed carries a body on top of the belt towards +x.
    void PreSolve(b2Contact* c, const b2Manifold*) override {
        c->SetTangentSpeed(recordOf(c->GetFixtureA()).driveSpeed +
                           recordOf(c->GetFixtureB()).driveSpeed);
    }

    void touch(b2Contact& c, int delta) {
        const ObjectRecord* x = recordOf(c.GetFixtureA()).owner;
        const ObjectRecord* y = recordOf(c.GetFixtureB()).owner;
        if (y->serial < x->serial) std::swap(x, y);
        const PairKey key{x->serial, y->serial};
        auto it = pairs.find(key);
        if (it == pairs.end()) {
            if (delta < 0) return;
            PairState s;
            s.a = x->ref;
            s.b = y->ref;
            if (const Object* o = x->ref.get()) {
                s.nameA = o->name();
                s.tagA = o->tag();
            }
            if (const Object* o = y->ref.get()) {
                s.nameB = o->name();
                s.tagB = o->tag();
            }
            it = pairs.emplace(key, std::move(s)).first;
        }
        PairState& s = it->second;
        if (!s.dirty) {
            s.dirty = true;
            s.touchingBefore = s.touching;
            changed.push_back(it);
        }
        s.touching += delta;
        if (s.touching > 0) s.touchedInStep = true;
    }

    // --- Bringing the bodies in line with the objects. ---

    void sync(World& w) {
        ++stamp;
        simulatedThisStep.clear();
        frozenThisStep.clear();
        sweeps.clear();
        sweepPieces = 1;
        touched = false;
        if (candidatesOf != &w || candidatesShape != w.shape()) {
            candidatesOf = &w;
            candidatesShape = w.shape();
            candidates.clear();
            w.forEach([this](Object& o) {
                if (o.body || !o.colliders.empty()) candidates.push_back(&o);
            });
        }
        for (Object* c : candidates) {
            Object& o = *c;
            if (o.removed() || !o.active() || !wantsPhysics(o)) continue;
            auto [it, isNew] = records.try_emplace(o.serial());
            if (isNew) {
                it->second.ref = ObjectRef(&o);
                it->second.serial = o.serial();
            }
            syncObject(o, it->second, isNew);
        }
        // What was not seen is gone, hidden or has no collider left on.
        for (auto it = records.begin(); it != records.end();) {
            if (it->second.seen == stamp) {
                ++it;
                continue;
            }
            dropBodies(it->second);
            it = records.erase(it);
        }
    }

    static bool wantsPhysics(const Object& o) {
        if (o.body) return true;
        return std::any_of(o.colliders.begin(), o.colliders.end(),
                           [](const auto& c) { return c->enabled; });
    }

    void syncObject(Object& o, ObjectRecord& r, bool isNew) {
        r.seen = stamp;
        const bool simulate = o.body != nullptr;
        const bool moved = isNew || o.moves() != r.followedMoves;
        if (!simulate && !moved && unchanged(o, r)) {
            for (const auto& cr : r.colliders) {
                setDrive(*cr, driveOf(*cr->source));
                cr->seen = stamp;
            }
            return;
        }
        if (simulate != (r.simulated != nullptr)) dropBodies(r);
        if (simulate) placeSimulated(o, r);
        syncColliders(o, r);
        if (!simulate) {
            // Followers stay where they were put until their object moves.
            if (moved) {
                placeFollower(o, r.sensorFollower);
                placeFollower(o, r.solidFollower);
            }
            dropIfEmpty(r.sensorFollower);
            dropIfEmpty(r.solidFollower);
        }
        // Read once more so the value kept is of current world values: a move
        // from here on changes it.
        o.position();
        r.followedMoves = o.moves();
    }

    // A follower object that has not moved needs nothing while each of its
    // colliders is on, is the one its record holds in the same place, and
    // is shaped as its fixtures were built: the usual frame of a still one.
    static bool unchanged(const Object& o, const ObjectRecord& r) {
        if (r.simulated || o.colliders.size() != r.colliders.size()) return false;
        for (std::size_t i = 0; i < o.colliders.size(); ++i) {
            const Collider& c = *o.colliders[i];
            const ColliderRecord& cr = *r.colliders[i];
            if (!c.enabled || cr.source != &c || cr.id != c.id || cr.fixtureCount == 0 ||
                !sameShape(cr.built, c))
                return false;
        }
        return true;
    }

    void placeSimulated(Object& o, ObjectRecord& r) {
        const Body& wanted = *o.body;
        const Vec2 pos = o.position().xy();
        const float rot = o.rotation();
        if (!r.simulated) {
            b2BodyDef def;
            def.type = typeOf(wanted.kind);
            def.position = finite(pos) ? toB2(pos) : b2Vec2{0, 0};
            def.angle = std::isfinite(rot) ? radians(rot) : 0.0f;
            // A body made again (its object shown again) goes on as it went.
            const Vec2 v = o.body->askedVelocity_.value_or(wanted.velocity_);
            o.body->askedVelocity_.reset();
            def.linearVelocity = finite(v) ? toB2(v) : b2Vec2{0, 0};
            r.simulated = world->CreateBody(&def);
            touched = true;
            r.lastPosition = pos;
            r.lastRotation = rot;
        }
        b2Body& b = *r.simulated;
        // Whatever the game changes on a body wakes it: asleep, it would
        // neither fall when freed nor meet what it was moved onto.
        bool changed = false;
        if (b.GetType() != typeOf(wanted.kind)) {
            b.SetType(typeOf(wanted.kind));
            touched = true;
        }
        if (b.IsFixedRotation() != wanted.freezeRotation) {
            b.SetFixedRotation(wanted.freezeRotation);
            changed = true;
        }
        const float gravityScale = wanted.freezePosition ? 0.0f : wanted.gravityScale;
        if (b.GetGravityScale() != gravityScale) {
            b.SetGravityScale(gravityScale);
            changed = true;
        }
        if (r.frozen != wanted.freezePosition) {
            r.frozen = wanted.freezePosition;
            changed = true;
        }
        if ((pos != r.lastPosition || rot != r.lastRotation) && finite(pos) && std::isfinite(rot)) {
            b.SetTransform(toB2(pos), radians(rot));
            touched = true;
            changed = true;
        }
        r.lastPosition = pos;
        r.lastRotation = rot;
        if (const std::optional<Vec2> v = std::exchange(o.body->askedVelocity_, std::nullopt)) {
            if (finite(*v)) {
                b.SetLinearVelocity(toB2(*v));
                changed = true;
            }
        }
        if (changed) wake(b);
        if (wanted.freezePosition && wanted.kind != BodyKind::Static) {
            b.SetLinearVelocity({0, 0});
            r.heldPosition = b.GetPosition();
            frozenThisStep.push_back(&r);
        }
        r.bodyPosition = b.GetPosition();
        r.bodyAngle = b.GetAngle();
        if (wanted.kind != BodyKind::Static) simulatedThisStep.push_back(&r);
    }

    // Followers go where the object is; moving one only when the object
    // moved keeps the broad phase quiet in a still scene.
    void placeFollower(const Object& o, b2Body* b) {
        if (!b) return;
        const Vec2 pos = o.position().xy();
        const float rot = o.rotation();
        if (!finite(pos) || !std::isfinite(rot)) return;
        const float angle = radians(rot);
        if (b->GetPosition() == toB2(pos) && b->GetAngle() == angle) return;
        touched = true;
        if (b->GetType() == b2_staticBody) wake(*b);  // those it leaves
        const b2Vec2 from = b->GetPosition(), to = toB2(pos);
        const int pieces = piecesToSweep(*b, from, to);
        if (pieces > 1) {
            // Starts from where it was; simulate() carries it the rest.
            b->SetTransform(from, angle);
            sweeps.push_back({b, from, to});
            sweepPieces = std::max(sweepPieces, pieces);
        } else {
            b->SetTransform(to, angle);
        }
        wake(*b);
    }

    // How many pieces a moving sensor follower's path needs so that no piece
    // is longer than half its smallest fixture (only sensors count targets).
    static int piecesToSweep(const b2Body& b, b2Vec2 from, b2Vec2 to) {
        constexpr int kMostPieces = 32;
        if (b.GetType() != b2_dynamicBody) return 1;
        float smallest = kLargestExtent;
        for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
            if (!f->IsSensor()) continue;
            const b2AABB box = f->GetAABB(0);
            smallest = std::min({smallest, box.upperBound.x - box.lowerBound.x,
                                 box.upperBound.y - box.lowerBound.y});
        }
        const float step = std::max(smallest * 0.5f, kSmallestExtent);
        const float distance = (to - from).Length();
        if (!(distance > step)) return 1;
        return std::min(kMostPieces, static_cast<int>(std::ceil(distance / step)));
    }

    b2Body* follower(const Object& o, ObjectRecord& r, bool sensor) {
        b2Body*& b = sensor ? r.sensorFollower : r.solidFollower;
        if (b) return b;
        b2BodyDef def;
        // Box2D pairs two bodies only when one is dynamic: a sensor must be
        // able to meet a resting target, so it rides a weightless dynamic body.
        def.type = sensor ? b2_dynamicBody : b2_staticBody;
        def.gravityScale = 0;
        def.fixedRotation = true;
        const Vec2 pos = o.position().xy();
        const float rot = o.rotation();
        if (finite(pos)) def.position = toB2(pos);
        if (std::isfinite(rot)) def.angle = radians(rot);
        b = world->CreateBody(&def);
        touched = true;
        return b;
    }

    void dropIfEmpty(b2Body*& b) {
        if (b && !b->GetFixtureList()) {
            world->DestroyBody(b);
            b = nullptr;
            touched = true;
        }
    }

    void syncColliders(const Object& o, ObjectRecord& r) {
        const Vec2 scale = o.scale();
        for (const auto& owned : o.colliders) {
            const Collider& c = *owned;
            if (!c.enabled) continue;
            ColliderRecord* cr = findCollider(r, c);
            if (!cr) {
                r.colliders.push_back(std::make_unique<ColliderRecord>());
                cr = r.colliders.back().get();
                cr->source = &c;
                cr->id = c.id;
                cr->owner = &r;
            }
            b2Body* target = r.simulated ? r.simulated : follower(o, r, c.trigger);
            const ShapeKey key = keyOf(c, scale);
            if (cr->body != target || !(cr->key == key) || cr->fixtureCount == 0)
                rebuild(*cr, target, key);
            cr->built = c;
            setDrive(*cr, driveOf(c));
            cr->seen = stamp;
        }
        // Switched off or removed since the last step.
        auto gone = std::remove_if(r.colliders.begin(), r.colliders.end(), [&](const auto& cr) {
            if (cr->seen == stamp) return false;
            if (cr->fixtureCount > 0) touched = true;
            destroyFixtures(*cr);
            return true;
        });
        r.colliders.erase(gone, r.colliders.end());
    }

    // A collider is known by its address and its id together: a collider
    // removed and another attached at the same address is a new one.
    static ColliderRecord* findCollider(ObjectRecord& r, const Collider& c) {
        for (const auto& cr : r.colliders)
            if (cr->source == &c && cr->id == c.id) return cr.get();
        return nullptr;
    }

    static void destroyFixtures(ColliderRecord& cr) {
        for (int i = 0; i < cr.fixtureCount; ++i) cr.body->DestroyFixture(cr.fixtures[i]);
        cr.fixtureCount = 0;
        cr.body = nullptr;
    }

    void rebuild(ColliderRecord& cr, b2Body* body, const ShapeKey& key) {
        touched = true;
        if (cr.body) wake(*cr.body);
        destroyFixtures(cr);
        cr.body = body;
        cr.key = key;
        b2FixtureDef def;
        def.density = kDensity;
        def.friction = kFriction;
        def.isSensor = key.sensor;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&cr);
        const auto add = [&](const b2Shape& shape) {
            def.shape = &shape;
            cr.fixtures[cr.fixtureCount++] = body->CreateFixture(&def);
        };
        const auto circle = [&](b2Vec2 centre, float radius) {
            b2CircleShape s;
            s.m_p = centre;
            s.m_radius = radius;
            add(s);
        };
        const b2Vec2 centre = toB2(key.centre);
        switch (key.shape) {
            case ShapeKind::Circle:
                circle(centre, key.radius);
                break;
            case ShapeKind::Box: {
                b2PolygonShape s;
                s.SetAsBox(key.half.x, key.half.y, centre, 0);
                add(s);
                break;
            }
            case ShapeKind::Capsule: {
                const bool vertical = key.half.y >= key.half.x;
                const float radius = vertical ? key.half.x : key.half.y;
                const float reach = (vertical ? key.half.y : key.half.x) - radius;
                const b2Vec2 along = vertical ? b2Vec2{0, reach} : b2Vec2{reach, 0};
                if (reach > kSmallestExtent) {
                    b2PolygonShape s;
                    s.SetAsBox(vertical ? radius : reach, vertical ? reach : radius, centre, 0);
                    add(s);
                    circle(centre + along, radius);
                    circle(centre - along, radius);
                } else {
                    circle(centre, radius);  // as wide as it is long: a disc
                }
                break;
            }
            case ShapeKind::Polygon:
                polygon(key, centre, add, circle);
                break;
        }
        wake(*body);
    }

    // An outline Box2D cannot build (scaled flat by a pop-in tween, corners
    // so near that it would weld them, or pulled together at the world's
    // edge) is a dot until it has an area again: Box2D asserts on it.
    template <typename Add, typename Circle>
    static void polygon(const ShapeKey& key, b2Vec2 centre, const Add& add, const Circle& circle) {
        std::array<b2Vec2, Collider::kMostPoints> v{};
        Collider outline;
        outline.pointCount = key.pointCount;
        for (int i = 0; i < key.pointCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            v[k] = centre + toB2(key.points[k]);
            outline.points[k] = {v[k].x, v[k].y};
        }
        bool apart = convexOutline(outline);
        constexpr float kNearest = 2 * b2_linearSlop;
        for (int i = 0; apart && i < key.pointCount; ++i)
            for (int j = i + 1; j < key.pointCount; ++j)
                if (b2DistanceSquared(v[static_cast<std::size_t>(i)],
                                      v[static_cast<std::size_t>(j)]) < kNearest * kNearest)
                    apart = false;
        if (!apart) {
            circle(centre, kSmallestExtent);
            return;
        }
        b2PolygonShape s;
        s.Set(v.data(), key.pointCount);
        add(s);
    }

    void dropBodies(ObjectRecord& r) {
        // The bodies go first: their fixtures still point at the collider
        // records while Box2D reports the contacts they end.
        for (b2Body** b : {&r.simulated, &r.sensorFollower, &r.solidFollower})
            if (*b) {
                world->DestroyBody(*b);
                *b = nullptr;
                touched = true;
            }
        r.colliders.clear();
    }

    // --- Stepping and writing back. ---

    void simulate(float dt) {
        // Nothing to touch anything: a step would only run Box2D's timers,
        // which in a scene of buttons is most of a frame's logic.
        if (world->GetBodyCount() == 0) return;
        // Nor while every body sleeps and the sync changed nothing: Box2D
        // updates no contact of sleeping bodies, so the step would begin or
        // end nothing.
        if (!touched && !anyAwake()) return;
        if (!(dt > 0)) dt = 0;  // time held (or NaN): contacts still update
        dt = std::min(dt, kLongestStep * kMostSubSteps);
        const int pieces =
            std::max({1, static_cast<int>(std::ceil(dt / kLongestStep)), sweepPieces});
        const float h = dt / static_cast<float>(pieces);
        for (int i = 0; i < pieces; ++i) {
            const float along = static_cast<float>(i + 1) / static_cast<float>(pieces);
            for (const Sweep& w : sweeps) {
                w.body->SetTransform(w.from + along * (w.to - w.from), w.body->GetAngle());
                w.body->SetAwake(true);
            }
            world->Step(h, kVelocityIterations, kPositionIterations);
            holdFrozen();
        }
    }

    bool anyAwake() const {
        for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext())
            if (b->IsAwake()) return true;
        return false;
    }

    void holdFrozen() {
        for (ObjectRecord* r : frozenThisStep) {
            b2Body& b = *r->simulated;
            if (b.GetPosition() != r->heldPosition) b.SetTransform(r->heldPosition, b.GetAngle());
            b.SetLinearVelocity({0, 0});
        }
    }

    void writeBack() {
        for (ObjectRecord* r : simulatedThisStep) {
            Object* o = r->ref.get();
            if (!o || !o->body) continue;
            const b2Body& b = *r->simulated;
            const b2Vec2 p = b.GetPosition();
            if (p != r->bodyPosition) o->setPosition({p.x, p.y, o->position().z});
            if (b.GetAngle() != r->bodyAngle) o->setRotation(wrapDegrees(degrees(b.GetAngle())));
            r->lastPosition = o->position().xy();
            r->lastRotation = o->rotation();
            o->body->velocity_ = {b.GetLinearVelocity().x, b.GetLinearVelocity().y};
        }
    }

    // One begin when a pair's first fixture pair starts touching, one end
    // when its last stops; a pair that ended and began again within the
    // step (a collider rebuilt at a new scale) never stopped touching, and
    // one that began and ended within it (a swipe across a target) did both.
    // Ends go first so a handler sees a partner leave before the next
    // arrives, then begins, then the ends of what was only passed through;
    // within each, pairs go by serial for repeatable runs.
    void emit(std::vector<ContactEvent>& events) {
        std::sort(changed.begin(), changed.end(),
                  [](const auto& x, const auto& y) { return x->first < y->first; });
        for (const auto& it : changed) {
            const PairState& s = it->second;
            if (s.touchingBefore > 0 && s.touching <= 0)
                events.push_back({false, s.a, s.b, s.nameA, s.tagA, s.nameB, s.tagB});
        }
        const auto passedThrough = [](const PairState& s) {
            return s.touchingBefore <= 0 && s.touching <= 0 && s.touchedInStep;
        };
        for (const auto& it : changed) {
            const PairState& s = it->second;
            if (s.touchingBefore <= 0 && (s.touching > 0 || passedThrough(s)))
                events.push_back({true, s.a, s.b, s.nameA, s.tagA, s.nameB, s.tagB});
        }
        for (const auto& it : changed) {
            const PairState& s = it->second;
            if (passedThrough(s))
                events.push_back({false, s.a, s.b, s.nameA, s.tagA, s.nameB, s.tagB});
        }
        for (const auto& it : changed) {
            it->second.dirty = false;
            it->second.touchedInStep = false;
            if (it->second.touching <= 0) pairs.erase(it);
        }
        changed.clear();
    }
};

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() = default;

void Physics::setGravity(Vec2 g) {
    impl_->gravity = g;
    impl_->world->SetGravity(toB2(g));
    for (b2Body* b = impl_->world->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void Physics::step(World& world, float dt, std::vector<ContactEvent>& events) {
    impl_->sync(world);
    impl_->simulate(dt);
    impl_->writeBack();
    impl_->emit(events);
}

void Physics::clear() {
    // A new Box2D world: destroying bodies one by one would report every
    // open contact as ended, to objects that are going away.
    impl_->world.reset();
    impl_->changed.clear();
    impl_->pairs.clear();
    impl_->records.clear();
    impl_->candidates.clear();
    impl_->candidatesOf = nullptr;
    impl_->simulatedThisStep.clear();
    impl_->frozenThisStep.clear();
    impl_->makeWorld();
}

std::size_t Physics::bodyCount() const {
    return static_cast<std::size_t>(impl_->world->GetBodyCount());
}

}  // namespace frock
