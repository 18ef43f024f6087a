#pragma once

#include "platform/scene/Behaviour.h"
#include "tools/Grip.h"
#include "tools/Notification.h"

namespace tools {

// What every drag tool has: the press, drag-step and release notifications
// others subscribe to, and the grip that keeps the finger's offset while the
// tool follows it. Each tool is still a class of its own.
class DragTool : public frock::Behaviour {
  public:
    Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    frock::Vec3 offset() const { return grip_.offset; }

  protected:
    Grip grip_;
};

}  // namespace tools
