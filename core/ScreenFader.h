#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// A picture over the whole screen whose opacity runs towards clear or
// covered a little each time the interface is drawn.
class ScreenFader : public frock::Behaviour {
  public:
    frock::PictureRef FadingTexture;
    float FadingSpeed = 0.8f;

    // The fader made most recently.
    static frock::BehaviourRef<ScreenFader> instance;

    void bind(frock::Fields& f) override {
        f("FadingTexture", FadingTexture);
        f("FadingSpeed", FadingSpeed);
    }
    void awake() override;
    void onGui() override;

    // 1 covers the screen, -1 clears it.
    void sceneLoaded(int direction) { FadingDirection = direction; }
    float opacity() const { return opacity_; }
    int direction() const { return FadingDirection; }

    static const frock::Registered registration;

  private:
    float opacity_ = 1.0f;
    int Depth = -1000;
    int FadingDirection = -1;
};
