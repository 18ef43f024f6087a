#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the mop: each time it comes onto the puddle the water fades by a step;
// at the fifth the puddle is gone, the mop goes back to its place for good
// and the brush's hint shows.
class CleanWaterSplash : public frock::Behaviour {
  public:
    frock::ObjectRef water;
    frock::SoundRef asur;
    frock::EffectRef psy;
    frock::ObjectRef Ind1, Ind2;  // the mop's pair of hints
    frock::ObjectRef Ind3;        // the brush's hint
    frock::ObjectRef mop;

    static constexpr float kStep = 55;

    void bind(frock::Fields& f) override;
    void start() override { k = 255; }
    void onContactBegin(const frock::Contact& contact) override;

    float alpha() const { return k; }
    static const frock::Registered registration;

  private:
    float k = 255;
};
