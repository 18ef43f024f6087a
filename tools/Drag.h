#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The generic drag tool: follows the finger, glides home to the origin.
class Drag : public tools::DragTool {
  public:
    static constexpr frock::Vec3 home{0, 0, 0};
    static const frock::Registered registration;

  protected:
    std::optional<tools::Home> returnTo() const override { return tools::Home{home}; }
};
