#pragma once

#include <optional>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/scene/Behaviour.h"
#include "tools/Notification.h"

namespace tools {

// Where a tool glides when it is let go: a world point, or a point relative
// to its parent.
struct Home {
    frock::Vec3 point;
    bool local = false;
};

// The press, drag step and release every drag tool runs: the gripped point
// of the sprite stays under the finger, the tool lies at depth 0 while it
// follows, and when let go it glides home over half a second. A variant
// adds only what is its own through the hooks below; each is still a
// behaviour class of its own, so a scene attaches and removes it by kind.
class DragTool : public frock::Behaviour {
  public:
    Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void onPress() final;
    void onDrag() final;
    void onRelease() final;

    // The tool's position minus the finger's world point at the last press.
    frock::Vec3 offset() const { return offset_; }

    static constexpr float kGlideSeconds = 0.5f;

  protected:
    // Before the press and before the release (hint switching, sounds).
    virtual void pressing() {}
    virtual void releasing() {}
    // Puts the tool where the finger and the grip say (the tape roll keeps
    // to its line instead).
    virtual void follow(frock::Vec3 gripped);
    // After the tool has moved in a drag step, before its notice.
    virtual void moved() {}
    // Where the release glide goes; none: the tool stays where it is let go.
    virtual std::optional<Home> returnTo() const = 0;
    // Whether a tool that stays where let go slides back in when let go
    // with much of it past the view's edge.
    virtual bool slidesIntoView() const { return true; }

    // Shows or hides the shown hint indicator of that name; nothing if
    // there is none (its scene hid or removed it).
    void showHint(std::string_view name, bool shown) const;

  private:
    frock::Vec3 fingerInWorld() const;
    // The nearest place where the tool's picture shows in the view.
    frock::Vec3 shownInView() const;
    frock::Vec3 offset_;
};

}  // namespace tools
