#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"
#include "tools/Grip.h"
#include "tools/Notification.h"

// Scissors that stay where they are put down, snipping (sound and
// animation) only while the finger really moves them.
class ScissorDrag : public frock::Behaviour {
  public:
    tools::Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void onPress() override;
    void onDrag() override;
    void onRelease() override;

    frock::Vec3 offset() const { return grip_.offset; }
    static const frock::Registered registration;

  private:
    tools::Grip grip_;
    frock::Vec3 previousPosition;
};
