#pragma once

#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/KeyFinger.h"
#include "platform/scene/ObjectRef.h"

namespace frock {

// One finger: mouse, touch and the keys' pointer alike. Events arrive from
// the window or the driver and are handed to objects at the start of the
// next frame.
class Input {
  public:
    enum class Kind { Press, Move, Release };
    struct Event {
        Kind kind;
        Vec2 screen;
    };

    void push(Kind k, Vec2 screen) { queue_.push_back({k, screen}); }
    // Hands over this frame's events, the back key's press among them; both
    // buffers keep their capacity.
    void takeEvents(std::vector<Event>& out) {
        out.clear();
        out.swap(queue_);
        backPressed_ = std::exchange(backWentDown_, false);
    }

    bool fingerDown() const { return down_; }
    Vec2 pointer() const { return pointer_; }
    void setPointer(Vec2 p, bool down) {
        pointer_ = p;
        down_ = down;
        placed_ = true;
    }
    // The finger has been somewhere since the start.
    bool pointerPlaced() const { return placed_; }

    // The pointer that keys and pads move; the window feeds it.
    KeyFinger& keyFinger() { return keyFinger_; }
    const KeyFinger& keyFinger() const { return keyFinger_; }

    // The back key (Escape, Android back) is held in this frame.
    bool backHeld() const { return backHeld_; }
    // The back key went down: true in the one frame that follows, so a dialog
    // acts once on a press however long the key is then held.
    bool backPressed() const { return backPressed_; }
    void setBackHeld(bool held) {
        if (held && !backHeld_) backWentDown_ = true;
        backHeld_ = held;
    }
    // Something above the game (a shown advert) answered this frame's press.
    void takeBackPress() { backPressed_ = false; }

    // The widget the finger went down on, while it stays down on it: empty
    // once it lets go or slides off. A hold-to-confirm button reads it.
    const ObjectRef& heldWidget() const { return heldWidget_; }
    void setHeldWidget(ObjectRef w) { heldWidget_ = std::move(w); }

    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool v) { cursorVisible_ = v; }
    bool multiTouch() const { return multiTouch_; }
    void setMultiTouch(bool on) { multiTouch_ = on; }

  private:
    std::vector<Event> queue_;
    Vec2 pointer_;
    bool down_ = false;
    bool placed_ = false;
    KeyFinger keyFinger_;
    bool backHeld_ = false;
    bool backWentDown_ = false;
    bool backPressed_ = false;
    bool cursorVisible_ = true;
    bool multiTouch_ = false;
    ObjectRef heldWidget_;
};

}  // namespace frock
