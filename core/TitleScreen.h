#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"

// The first scene: shows the title for two seconds, then the loading screen.
class TitleScreen : public frock::Behaviour {
  public:
    void start() override;
    static const frock::Registered registration;

  private:
    frock::Routine NextScene();
};
