#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"
#include "tools/Grip.h"
#include "tools/Notification.h"

// Scissors that glide back to their place when let go, snipping (sound and
// animation) only while the finger really moves them.
class Scissor1Drag : public frock::Behaviour {
  public:
    tools::Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void onPress() override;
    void onDrag() override;
    void onRelease() override;

    frock::Vec3 offset() const { return grip_.offset; }
    static constexpr frock::Vec3 home{1.97f, -2.86f, 0};
    static const frock::Registered registration;

  private:
    tools::Grip grip_;
    frock::Vec3 previousPosition;
};
