#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// A small player for a scene's buttons: one-shot effects over each other and
// one looping sound.
//
// A button can pass only a number, so the button operations take the index of
// a held clip: 0 buttonClick, 1 hitPSEffect, 2 LetsPlay, 3 LetsGetCreative,
// then arrayOfCheerUps from 4 on. An index with no clip plays nothing.
class SoundManager : public frock::Behaviour {
  public:
    frock::SoundRef effectSource;
    frock::SoundRef loopSource;
    std::string buttonClick;
    std::string hitPSEffect;
    std::string LetsPlay;
    std::string LetsGetCreative;
    std::vector<std::string> arrayOfCheerUps;

    // The sound manager made most recently.
    static frock::BehaviourRef<SoundManager> instance;

    void bind(frock::Fields& f) override {
        f("effectSource", effectSource);
        f("loopSource", loopSource);
        f("buttonClick", buttonClick);
        f("hitPSEffect", hitPSEffect);
        f("LetsPlay", LetsPlay);
        f("LetsGetCreative", LetsGetCreative);
        f("arrayOfCheerUps", arrayOfCheerUps);
    }
    void awake() override { instance = this; }

    void PlayEffect(const std::string& clip);
    void PlayLoop(const std::string& clip);
    void StopLoop();

    void PlayEffectAt(int index);
    void PlayLoopAt(int index);

    static const frock::Registered registration;

  private:
    const std::string* heldClip(int index) const;
};
