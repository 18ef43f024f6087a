#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The receipt: while held, the hint moves from the receipt to the customer.
class ReceiptDrag : public tools::DragTool {
  public:
    static constexpr frock::Vec3 home{2.9f, -0.52f, 0};
    static const frock::Registered registration;

  protected:
    void pressing() override;
    void releasing() override;
    std::optional<tools::Home> returnTo() const override { return tools::Home{home}; }
};
