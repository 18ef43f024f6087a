#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"
#include "tools/Grip.h"
#include "tools/Notification.h"

// The receipt: while held, the hint moves from the receipt to the customer.
class ReceiptDrag : public frock::Behaviour {
  public:
    tools::Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void onPress() override;
    void onDrag() override;
    void onRelease() override;

    frock::Vec3 offset() const { return grip_.offset; }
    static constexpr frock::Vec3 home{2.9f, -0.52f, 0};
    static const frock::Registered registration;

  private:
    tools::Grip grip_;
};
