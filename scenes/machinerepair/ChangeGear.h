#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the new gear: dropped on its slot it snaps in and counts as the second
// repair.
class ChangeGear : public frock::Behaviour {
  public:
    frock::ObjectRef greenGear;
    frock::SoundRef ad;
    frock::EffectRef pars;
    frock::ObjectRef ind6, ind7;  // the new-gear hint (removed), the switch hint (shown)

    void bind(frock::Fields& f) override {
        f("greenGear", greenGear);
        f("ad", ad);
        f("pars", pars);
        f("ind6", ind6);
        f("ind7", ind7);
    }
    // The slot, by its name in the scene file.
    static constexpr const char* kSlot = "BoxCollider";

    void onContactBegin(const frock::Contact& c) override;
    static const frock::Registered registration;
};
