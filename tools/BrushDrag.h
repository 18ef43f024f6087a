#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"
#include "tools/Grip.h"
#include "tools/Notification.h"

// The brush for the cobwebs at the register: while held, its own hint
// ("Indicator (2)") gives way; it glides back to its hook when let go.
class BrushDrag : public frock::Behaviour {
  public:
    tools::Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void onPress() override;
    void onDrag() override;
    void onRelease() override;

    frock::Vec3 offset() const { return grip_.offset; }
    static constexpr frock::Vec3 home{2.56f, 0.49f, 0};
    static const frock::Registered registration;

  private:
    tools::Grip grip_;
};
