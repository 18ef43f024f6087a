#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the new gear: dropped on its slot it snaps in and counts as the second
// repair.
class ChangeGear : public frock::Behaviour {
  public:
    frock::ObjectRef greenGear;
    frock::SoundRef gearSound;
    frock::EffectRef gearBurst;
    frock::ObjectRef newGearHand, switchHand;  // the first goes, the second shows

    void bind(frock::Fields& f) override {
        f("greenGear", greenGear);
        f("ad", gearSound);
        f("pars", gearBurst);
        f("ind6", newGearHand);
        f("ind7", switchHand);
    }
    // The slot, by its name in the scene file.
    static constexpr const char* kSlot = "BoxCollider";

    void onContactBegin(const frock::Contact& c) override;
    static const frock::Registered registration;
};
