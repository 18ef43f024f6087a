#pragma once

#include <optional>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"
#include "tools/Notification.h"

// Turns a sprite about its own pivot with the finger, like a wrench on a
// nut: one way only (the machine repair says which), and a nearly full turn
// is reported once through `count`. The ratchet and nut sounds run only
// while it is turned in small steps.
class handleRotation : public frock::Behaviour {
  public:
    tools::Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    frock::ObjectRef a1;  // "WrenchSound"
    frock::ObjectRef a2;  // "NutSound"

    // 1 once a turn is complete; whoever acts on it puts it back to 0.
    static int count;

    void start() override;
    void onPress() override;
    void onDrag() override;
    void onRelease() override;
    void resetcount() { count = 0; }

    // What one drag step does, given the sprite's angle z, the finger's `ang`
    // and the previous step's: whether the sprite turns to `ang`, what
    // becomes of the sounds (nothing when it does not turn), whether the
    // turn is complete.
    struct Step {
        bool turns = false;
        std::optional<bool> sounds;
        bool complete = false;
        float difAng = 0;
    };
    static Step decide(float z, float ang, float preAng, bool clockwise);

    float angle() const { return ang; }
    float previousAngle() const { return preAng; }
    float lastStep() const { return difAng; }
    static const frock::Registered registration;

  private:
    float fingerAngle() const;
    float spriteAngle() const;
    void switchSounds(bool on);

    float baseAngle = 0;
    float ang = 0;
    float preAng = 0;
    float difAng = 0;
};
