#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The animal selection: the child picks the customer the frock is for.
class SelectAnimal : public frock::Behaviour {
  public:
    frock::ObjectRef sign;
    std::vector<frock::ObjectRef> eyeblink;

    void bind(frock::Fields& f) override {
        f("s", sign);
        f("eyeblink", eyeblink);
    }
    void start() override;
    void update() override;

    void AnimalSelect(int choice);
    void ReturnToMainMenu() { startRoutine(&SelectAnimal::GoBack); }

    static const frock::Registered registration;

  private:
    frock::Routine blink();
    frock::Routine PlaySound();
    frock::Routine GoBack();

    int rand = 0;  // the blink index drawn most recently
    bool blinking_ = false;
    bool goingBack_ = false;  // the back key has been answered
};
