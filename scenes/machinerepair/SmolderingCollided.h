#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the soldering iron: touching the crack mends it, with sparks and a
// sizzle, and opens the way to changing the gear.
class SmolderingCollided : public frock::Behaviour {
  public:
    frock::ObjectRef crack;
    frock::SoundRef adsu;
    frock::EffectRef pas;
    frock::ObjectRef ind1, ind2;  // the soldering hint (removed), the gear-change hint (shown)
    frock::ButtonRef brokenGear, bsmo;
    frock::ObjectRef smo, nw;  // hidden and shown once the solder has set

    void bind(frock::Fields& f) override {
        f("crack", crack);
        f("adsu", adsu);
        f("pas", pas);
        f("ind1", ind1);
        f("ind2", ind2);
        f("brokenGear", brokenGear);
        f("bsmo", bsmo);
        f("smo", smo);
        f("nw", nw);
    }
    // The solder sets this long after the iron touches the crack.
    static constexpr double kSetSeconds = 1.5;

    void onContactBegin(const frock::Contact& c) override;
    static const frock::Registered registration;

  private:
    frock::Routine Solder();
};
