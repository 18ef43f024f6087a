#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// Scissors that glide back to their place when let go, snipping (sound and
// animation) only while the finger really moves them.
class Scissor1Drag : public tools::DragTool {
  public:
    void onPress() override;
    void onDrag() override;
    void onRelease() override;

    static constexpr frock::Vec3 home{1.97f, -2.86f, 0};
    static const frock::Registered registration;

  private:
    frock::Vec3 previousPosition;
};
