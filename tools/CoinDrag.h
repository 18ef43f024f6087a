#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"
#include "tools/Grip.h"
#include "tools/Notification.h"

// The coin tower at the register: while held, the hint moves from the tower to
// where the coins go.
class CoinDrag : public frock::Behaviour {
  public:
    tools::Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void onPress() override;
    void onDrag() override;
    void onRelease() override;

    frock::Vec3 offset() const { return grip_.offset; }
    static constexpr frock::Vec3 home{1.535f, -0.888f, 0};
    static const frock::Registered registration;

  private:
    tools::Grip grip_;
};
