#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the stopper at the end of the belt: the bags that reach it stay there
// to be scanned, whatever the belt does.
class StopperCollision : public frock::Behaviour {
  public:
    frock::ObjectRef bags;

    void bind(frock::Fields& f) override { f("b", bags); }
    void onContactBegin(const frock::Contact& contact) override;
    static const frock::Registered registration;
};
