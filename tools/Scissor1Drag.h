#pragma once

#include "platform/scene/Registry.h"
#include "tools/ScissorsTool.h"

// Scissors that glide back to their place when let go.
class Scissor1Drag : public tools::ScissorsTool {
  public:
    static constexpr frock::Vec3 home{1.97f, -2.86f, 0};
    static const frock::Registered registration;

  protected:
    std::optional<tools::Home> returnTo() const override { return tools::Home{home}; }
};
