#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The frock in the dressing room: follows the finger, glides back to its place.
class FrockDrag : public tools::DragTool {
  public:
    static constexpr frock::Vec3 home{-1.76f, 0.1f, 0};
    static const frock::Registered registration;

  protected:
    std::optional<tools::Home> returnTo() const override { return tools::Home{home}; }
};
