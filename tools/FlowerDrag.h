#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The flower for the frock: follows the finger and, let go, glides back to
// its place beside the frock, relative to its parent.
class FlowerDrag : public tools::DragTool {
  public:
    void onPress() override;
    void onDrag() override;
    void onRelease() override;

    static constexpr frock::Vec3 localHome{0.01f, -0.18f, 0};
    static const frock::Registered registration;
};
