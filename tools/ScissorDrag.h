#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// Scissors that stay where they are put down, snipping (sound and
// animation) only while the finger really moves them.
class ScissorDrag : public tools::DragTool {
  public:
    void onPress() override;
    void onDrag() override;
    void onRelease() override;

    static const frock::Registered registration;

  private:
    frock::Vec3 previousPosition;
};
