#pragma once

#include <functional>
#include <optional>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"
#include "tools/Notification.h"

// Turns a sprite about its own pivot with the finger, like a wrench on a
// nut: one way only (whoever attaches it says which), and a nearly full turn
// is reported once through `count`. The ratchet and nut sounds run only
// while it is turned in small steps.
class handleRotation : public frock::Behaviour {
  public:
    tools::Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    frock::ObjectRef wrenchSound;  // "WrenchSound"
    frock::ObjectRef nutSound;     // "NutSound"

    // 1 once a turn is complete; whoever acts on it puts it back to 0.
    static int count;

    // Which way this handle may turn: true for clockwise. Whoever attaches
    // the handle sets it; a handle lives for one nut, which turns one way.
    bool clockwise = true;
    // Told once a turn is complete, as `count` becomes 1; given by whoever
    // attaches the handle, none given: `count` alone says so.
    std::function<void()> turned;

    void start() override;
    void onPress() override;
    void onDrag() override;
    void onRelease() override;
    void resetcount() { count = 0; }

    // A turn is complete once the finger has turned the sprite the allowed
    // way through more than this under this handle: almost a full turn,
    // wherever round the pivot the finger took hold. A sprite that jumps to
    // the finger (the finger having gone more than half round the wrong
    // way) has not been turned, so a jump never counts towards it.
    static constexpr float kFullTurn = 340;

    // What one drag step does, given the sprite's angle z, the finger's `ang`
    // and the previous step's, and how far the finger has turned the sprite
    // so far: whether the sprite turns to `ang`, what becomes of the sounds
    // (nothing when it does not turn), whether the turn is complete.
    struct Step {
        bool turns = false;
        std::optional<bool> sounds;
        bool complete = false;
        float difAng = 0;
        float turned = 0;  // the new total turned by the finger
    };
    static Step decide(float z, float ang, float preAng, bool clockwise, float turned);

    float angle() const { return ang; }
    float previousAngle() const { return preAng; }
    float lastStep() const { return difAng; }
    static const frock::Registered registration;

  private:
    float fingerAngle() const;
    float spriteAngle() const;
    void switchSounds(bool on) const;

    float baseAngle = 0;
    float ang = 0;
    float preAng = 0;
    float difAng = 0;
    float turned_ = 0;
};
