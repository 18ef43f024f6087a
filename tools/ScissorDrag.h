#pragma once

#include "platform/scene/Registry.h"
#include "tools/ScissorsTool.h"

// Scissors that stay where they are put down.
class ScissorDrag : public tools::ScissorsTool {
  public:
    static const frock::Registered registration;

  protected:
    std::optional<tools::Home> returnTo() const override { return std::nullopt; }
};
