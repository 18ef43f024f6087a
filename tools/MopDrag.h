#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The mop: while held, the hint moves from the mop to the water.
class MopDrag : public tools::DragTool {
  public:
    static constexpr frock::Vec3 home{-0.76f, 0.65f, 0};
    static const frock::Registered registration;

  protected:
    void pressing() override;
    void releasing() override;
    std::optional<tools::Home> returnTo() const override { return tools::Home{home}; }
};
