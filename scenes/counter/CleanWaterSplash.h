#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"
#include "scenes/counter/ScrubStroke.h"

// On the mop: each stroke on the puddle fades the water by a step, both the
// mop coming onto it and, rubbed to and fro on it, each stroke of half the
// puddle's width; at the fifth the puddle is gone, the mop goes back to its
// place for good and the brush's hint shows.
class CleanWaterSplash : public frock::Behaviour {
  public:
    frock::ObjectRef water;
    frock::SoundRef splashSound;
    frock::EffectRef splash;
    frock::ObjectRef firstMopHand, secondMopHand;  // the mop's pair of hints
    frock::ObjectRef brushHand;                    // the brush's hint
    frock::ObjectRef mop;

    void bind(frock::Fields& f) override;
    void start() override { waterAlpha_ = 255; }
    void update() override;
    void onContactBegin(const frock::Contact& contact) override;
    void onContactEnd(const frock::Contact& contact) override;

    float alpha() const { return waterAlpha_; }
    static const frock::Registered registration;

  private:
    bool isWater(const frock::Contact& contact) const;
    void stroke();

    float waterAlpha_ = 255;
    ScrubStroke scrub_;
};
