#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The menu's button that silences music and sounds alike, remembered from
// one start of the game to the next under the key "Muted".
class MuteButton : public frock::Behaviour {
  public:
    frock::PictureRef soundOn;   // the speaker
    frock::PictureRef soundOff;  // the speaker struck through

    void bind(frock::Fields& f) override {
        f("soundOn", soundOn);
        f("soundOff", soundOff);
    }
    void start() override;

    void Toggle();

    static const frock::Registered registration;

  private:
    void apply(bool muted);
};
