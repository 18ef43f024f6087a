#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"
#include "tools/Grip.h"
#include "tools/Notification.h"

// The frock in the dressing room: follows the finger, glides back to its place.
class FrockDrag : public frock::Behaviour {
  public:
    tools::Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void onPress() override;
    void onDrag() override;
    void onRelease() override;

    frock::Vec3 offset() const { return grip_.offset; }
    static constexpr frock::Vec3 home{-1.76f, 0.1f, 0};
    static const frock::Registered registration;

  private:
    tools::Grip grip_;
};
