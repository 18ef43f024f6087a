#pragma once

#include "tools/DragTool.h"
#include "tools/Motion.h"

namespace tools {

// Scissors snip (their own sound source and animation player) only while
// the finger really moves them: silent and still when pressed, held still
// or let go.
class ScissorsTool : public DragTool {
  protected:
    void pressing() override { snip(false); }
    void moved() override { snip(motion_.step(object().position())); }
    void releasing() override { snip(false); }

  private:
    void snip(bool on) const;
    MotionTest motion_;
};

}  // namespace tools
