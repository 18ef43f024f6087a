#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The scanner: while held, the hint moves from the scanner to the bags.
class ScannerDrag : public tools::DragTool {
  public:
    static constexpr frock::Vec3 home{1.12f, -0.43f, 0};
    static const frock::Registered registration;

  protected:
    void pressing() override;
    void releasing() override;
    std::optional<tools::Home> returnTo() const override { return tools::Home{home}; }
};
