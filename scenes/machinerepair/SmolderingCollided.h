#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the soldering iron: touching the crack mends it, with sparks and a
// sizzle, and opens the way to changing the gear.
class SmolderingCollided : public frock::Behaviour {
  public:
    frock::ObjectRef crack;
    frock::SoundRef sizzle;
    frock::EffectRef sparks;
    frock::ObjectRef solderHand, gearChangeHand;  // the first goes, the second shows
    frock::ButtonRef gearButton, solderButton;
    frock::ObjectRef solderingIron, crackFixed;  // hidden and shown once the solder has set

    void bind(frock::Fields& f) override {
        f("crack", crack);
        f("adsu", sizzle);
        f("pas", sparks);
        f("ind1", solderHand);
        f("ind2", gearChangeHand);
        f("brokenGear", gearButton);
        f("bsmo", solderButton);
        f("smo", solderingIron);
        f("nw", crackFixed);
    }
    // The solder sets this long after the iron touches the crack.
    static constexpr double kSetSeconds = 1.5;

    void onContactBegin(const frock::Contact& c) override;
    static const frock::Registered registration;

  private:
    frock::Routine Solder();
};
