#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Picture.h"
#include "platform/scene/Registry.h"

// On the tracer: every dot it touches turns white and counts once.
class MiniGameDot : public frock::Behaviour {
  public:
    // Dots touched since the scene started or since the last completion.
    static int stcounter;
    frock::PictureRef whiteDot;  // the picture a touched dot takes

    void bind(frock::Fields& f) override { f("whiteDot", whiteDot); }
    void start() override { stcounter = 0; }
    void onContactBegin(const frock::Contact& c) override;

    static const frock::Registered registration;
};
