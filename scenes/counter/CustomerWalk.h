#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the customer: while something carries it along, it waddles from foot
// to foot; standing, it stands straight. Once the bags have gone from the
// counter it holds them.
class CustomerWalk : public frock::Behaviour {
  public:
    float sway = 7;  // degrees to either side
    float stepsPerSecond = 2.5f;
    frock::ObjectRef bags;     // on the counter
    frock::ObjectRef carried;  // the customer's own picture of them

    void bind(frock::Fields& f) override {
        f("sway", sway);
        f("stepsPerSecond", stepsPerSecond);
        f("bags", bags);
        f("carried", carried);
    }
    void start() override;
    void update() override;

    bool walking() const { return walking_; }
    static const frock::Registered registration;

  private:
    frock::Vec3 last;
    float phase = 0;
    bool walking_ = false;
    bool bagsOnCounter = false;
};
