#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The brush for the cobwebs at the register: while held, its own hint
// ("Indicator (2)") gives way to the hints of the webs still dirty; it
// glides back to its hook when let go.
class BrushDrag : public tools::DragTool {
  public:
    static constexpr frock::Vec3 home{2.56f, 0.49f, 0};
    // Which webs are still dirty is the scene's to say: it gives the brush
    // this when it starts, naming their hints in order. None given: none.
    std::function<std::vector<std::string>()> dirtyWebHints;
    static const frock::Registered registration;

  protected:
    void pressing() override;
    void releasing() override;
    std::optional<tools::Home> returnTo() const override { return tools::Home{home}; }

  private:
    void showWebHints(bool shown) const;
};
