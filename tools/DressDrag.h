#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The dress in the dressing room: follows the finger, glides back to its hanger.
class DressDrag : public tools::DragTool {
  public:
    static constexpr frock::Vec3 home{-2.23f, -0.23f, 0};
    static const frock::Registered registration;

  protected:
    std::optional<tools::Home> returnTo() const override { return tools::Home{home}; }
};
