#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The brush for the cobwebs at the register: while held, its own hint
// ("Indicator (2)") gives way; it glides back to its hook when let go.
class BrushDrag : public tools::DragTool {
  public:
    void onPress() override;
    void onDrag() override;
    void onRelease() override;

    static constexpr frock::Vec3 home{2.56f, 0.49f, 0};
    static const frock::Registered registration;
};
