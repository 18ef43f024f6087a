#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

// On a hint hand: shown while its button takes a press, away while it does
// not, so the hand points at the next button from the moment it lights.
class ButtonHint : public frock::Behaviour {
  public:
    frock::ButtonRef button;

    void bind(frock::Fields& f) override { f("button", button); }
    void start() override { update(); }
    void update() override;

    static const frock::Registered registration;
};
