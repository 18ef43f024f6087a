#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"
#include "tools/Grip.h"
#include "tools/Notification.h"

// The flower for the frock: follows the finger and, let go, glides back to
// its place beside the frock, relative to its parent.
class FlowerDrag : public frock::Behaviour {
  public:
    tools::Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void onPress() override;
    void onDrag() override;
    void onRelease() override;

    frock::Vec3 offset() const { return grip_.offset; }
    static constexpr frock::Vec3 localHome{0.01f, -0.18f, 0};
    static const frock::Registered registration;

  private:
    tools::Grip grip_;
};
