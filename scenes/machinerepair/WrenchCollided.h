#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the wrench: dragged onto a cover nut ("ln1" to "ln4"), it lets go of
// the finger, sits on the nut and, half a second later, can be turned.
class WrenchCollided : public frock::Behaviour {
  public:
    frock::ObjectRef wrench;                   // the wrench itself
    std::vector<frock::ObjectRef> nutHands;    // the nut hints
    std::vector<frock::ObjectRef> turnArrows;  // the turning arrows
    static int nutno;                          // the nut the wrench was last put on

    void bind(frock::Fields& f) override {
        f("wObject", wrench);
        f("ind", nutHands);
        f("rot", turnArrows);
    }
    void onContactBegin(const frock::Contact& c) override;

    // "ln1" to "ln4" give 0 to 3; anything else -1.
    static int nutNumber(const std::string& name);
    static const frock::Registered registration;

  private:
    frock::Routine wRotation();
};
