#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The flower for the frock: follows the finger and, let go, glides back to
// its place beside the frock, relative to its parent, unless the
// decoration scene says it is being placed on the frock: then it stays
// where it is dropped.
class FlowerDrag : public tools::DragTool {
  public:
    static constexpr frock::Vec3 localHome{0.01f, -0.18f, 0};
    // Installed by the decoration scene; none installed: always glides back.
    using Condition = bool (*)();
    static Condition placing;
    static const frock::Registered registration;

  protected:
    std::optional<tools::Home> returnTo() const override;
};
