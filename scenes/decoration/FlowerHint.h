#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

class FlowerDrag;

// On the pointing hand that carries the flower across the skirt, for a
// child who does not know the flower can be moved. It shows from the
// start, goes while the flower is held, comes back when the flower is let
// go and glides home, and stays away for good once the child has put the
// flower somewhere on the skirt, or once the flower can no longer move.
class FlowerHint : public frock::Behaviour {
  public:
    frock::ObjectRef flower;  // the flower the hand shows moving
    frock::ObjectRef then;    // the hint of the step after

    void bind(frock::Fields& f) override {
        f("flower", flower);
        f("then", then);
    }
    void start() override;
    void update() override;

    static const frock::Registered registration;

  private:
    void taken();
    void letGo();
    void show(bool shown) { frock::ObjectRef(object()).setAlpha(shown ? 255 : 0); }

    frock::BehaviourRef<FlowerDrag> drag_;
    frock::Vec3 takenAt_;
    bool placed_ = false;
};
