#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the flower: tells its drag tool whether a release leaves it where it
// is. It may stay from the moment it touches its target; any contact that
// ends, the target's or another's, sends it back again on the next release.
class FlowerCollision : public frock::Behaviour {
  public:
    static bool placing;

    frock::ObjectRef stayArea;  // the place the flower may stay

    void bind(frock::Fields& f) override { f("game", stayArea); }
    void start() override;
    void onContactBegin(const frock::Contact& c) override;
    void onContactEnd(const frock::Contact&) override { placing = false; }

    static const frock::Registered registration;
};
