#pragma once

#include <cstdint>

#include "platform/base/Math.h"

namespace frock {

class Input;

// The finger of a child who plays with keys or a pad rather than a mouse: a
// pointer the arrows, the d-pad or the left stick move and Enter, Space or
// the pad's A button hold down. It speaks to the game only through the
// finger's own events (press, move, release), so everything a mouse can do
// it can do, drags and turns included.
class KeyFinger {
  public:
    // Each key or button on its own, so two held together let go one at a time.
    enum Control : std::uint16_t {
        ArrowLeft = 1 << 0,
        ArrowRight = 1 << 1,
        ArrowUp = 1 << 2,
        ArrowDown = 1 << 3,
        PadLeft = 1 << 4,
        PadRight = 1 << 5,
        PadUp = 1 << 6,
        PadDown = 1 << 7,
        EnterKey = 1 << 8,
        SpaceKey = 1 << 9,
        PadA = 1 << 10,
    };

    // Speeds in view widths a second: slow enough at first to place a tool
    // on a small dot, then, held, across the whole view in about 1.5 s.
    static constexpr float kStartSpeed = 0.08f;
    static constexpr float kTopSpeed = 0.78f;
    static constexpr float kRampSeconds = 0.5f;

    void setHeld(Control c, bool down);
    // The left stick, each axis from -1 to 1 with y up, its dead zone taken off.
    void setStick(Vec2 deflection);
    // Keys or buttons whose release the game will not hear (the window lost
    // the focus): the press ends and nothing stays held.
    void letGo();
    // The mouse or a touch was used: the pointer goes, its press ends.
    void hide(Input& input);

    // Moves the pointer by `dt` seconds of what is held, inside a view of
    // `width` x `height` pixels, and tells `input` as a finger would.
    void step(float dt, float width, float height, Input& input);

    bool shown() const { return shown_; }
    bool pressing() const { return pressing_; }
    // Game-view pixels, y up, like every finger point.
    Vec2 position() const { return position_; }

  private:
    Vec2 direction() const;
    void show(float width, float height, const Input& input);

    std::uint16_t held_ = 0;
    // Went down since the last step, so a tap quicker than a frame still counts.
    std::uint16_t tapped_ = 0;
    Vec2 stick_;
    bool stickPushed_ = false;  // since the last step
    bool shown_ = false;
    bool pressing_ = false;
    bool waitForPressUp_ = false;
    float movingFor_ = 0;  // seconds the pointer has been pushed one way without a stop
    Vec2 heading_;         // the way it was pushed in the last step
    Vec2 position_;
    float width_ = 0, height_ = 0;  // the view it was last moved in
};

}  // namespace frock
