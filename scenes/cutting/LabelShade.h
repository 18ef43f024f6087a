#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the shade behind a number label: as see-through as the label above it,
// so a number that goes takes its shade with it. The shade gives white
// numbers an edge on a light, busy cloth.
class LabelShade : public frock::Behaviour {
  public:
    void update() override;
    static const frock::Registered registration;
};
