#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The rubber that traces the cutting line: follows the finger, glides back to its
// place by the sheet.
class RubberDrag : public tools::DragTool {
  public:
    static constexpr frock::Vec3 home{2, -0.4f, 0};
    static const frock::Registered registration;

  protected:
    std::optional<tools::Home> returnTo() const override { return tools::Home{home}; }
};
