#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// Swells and shrinks its object for as long as the scene runs, on game
// time, so the eye finds it: the ring round the dot to cut next.
class Pulse : public frock::Behaviour {
  public:
    float seconds = 0.8f;  // one swell and back
    float grow = 0.25f;    // how much bigger at the top of a swell

    void bind(frock::Fields& f) override {
        f("seconds", seconds);
        f("grow", grow);
    }
    void start() override;
    void update() override;
    static const frock::Registered registration;

  private:
    frock::Vec2 base_{1, 1};
    float t_ = 0;
};
