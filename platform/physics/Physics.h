#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Object.h"

namespace frock {

class World;

struct ContactEvent {
    bool begin;
    ObjectRef a, b;
    // Names and tags as they were when the contact began, for the end
    // notice about an object that has gone since.
    std::string nameA{}, tagA{}, nameB{}, tagB{};
};

// 2D physics on Box2D, mirroring the objects' colliders and bodies.
//
// Each frame `step` first brings the physics in line with the objects:
// bodies for new colliders, none for removed ones or hidden objects,
// fixtures for colliders switched on, none for ones switched off; objects
// the game moved are placed where it put them. Then it steps and writes
// the simulated bodies' places back.
//
// A collider on an object with no Body follows its object: it sits on a
// dynamic body with no gravity that is placed where the object is every
// frame, so a dragged tool and a resting target still report their
// contact (Box2D pairs only bodies of which one is dynamic). Such a
// collider is a sensor unless it is solid (trigger false), in which case
// its body is static. An object with a Body is simulated (one given a Body
// but no collider takes part from the next change of the world's shape).
//
// Switching a collider off, removing it, hiding or removing its object
// ends its open contacts with an end notice, as does the other way round.
class Physics {
  public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void setGravity(Vec2 g);
    // Brings the mirror in line, steps by dt and appends what began and
    // ended to `events` (in a stable order, so runs are repeatable).
    void step(World& world, float dt, std::vector<ContactEvent>& events);
    // Drops every body (a scene is being replaced). Ends no contacts:
    // nobody is left to tell.
    void clear();
    std::size_t bodyCount() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace frock
