#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

// On a tool: the hand that shows the child to take it up goes once the
// tool is pressed; from then on the scene shows where it goes.
class HintUntilTaken : public frock::Behaviour {
  public:
    frock::SpriteRef hint;

    void bind(frock::Fields& f) override { f("hint", hint); }
    void onPress() override { hint.setAlpha(0); }
    static const frock::Registered registration;
};
