#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The coin tower at the register: while held, the hint moves from the tower to
// where the coins go.
class CoinDrag : public tools::DragTool {
  public:
    static constexpr frock::Vec3 home{1.535f, -0.888f, 0};
    static const frock::Registered registration;

  protected:
    void pressing() override;
    void releasing() override;
    std::optional<tools::Home> returnTo() const override { return tools::Home{home}; }
};
