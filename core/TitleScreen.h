#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The first scene: shows the title for two seconds, then the loading screen.
class TitleScreen : public frock::Behaviour {
  public:
    void start() override;
    static const frock::Registered registration;

  private:
    frock::Routine NextScene();
};
