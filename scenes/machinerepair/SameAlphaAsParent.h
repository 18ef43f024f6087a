#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// A picture hung off a tool whose pivot is not the picture's centre (the
// wrench turns about its head): it shows and fades with the tool itself.
class SameAlphaAsParent : public frock::Behaviour {
  public:
    void update() override;
    static const frock::Registered registration;
};
