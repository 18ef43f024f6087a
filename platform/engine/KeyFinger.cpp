#include "platform/engine/KeyFinger.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"

namespace frock {

namespace {
constexpr std::uint16_t kPressControls =
    KeyFinger::EnterKey | KeyFinger::SpaceKey | KeyFinger::PadA;
}  // namespace

void KeyFinger::setHeld(Control c, bool down) {
    if (down) {
        held_ |= c;
        tapped_ |= c;
    } else {
        held_ &= static_cast<std::uint16_t>(~c);
    }
}

void KeyFinger::letGo() {
    held_ = tapped_ = 0;
    stick_ = {};
}

void KeyFinger::hide(Input& input) {
    if (pressing_) input.push(Input::Kind::Release, position_);
    pressing_ = false;
    shown_ = false;
    movingFor_ = 0;
    heading_ = {};
}

// Arrows and the d-pad give a whole step each way, diagonals no faster than
// straight; the stick adds how far it is pushed.
Vec2 KeyFinger::direction() const {
    const std::uint16_t on = held_ | tapped_;
    const auto any = [on](std::uint16_t mask) { return (on & mask) != 0 ? 1.0f : 0.0f; };
    Vec2 d{any(ArrowRight | PadRight) - any(ArrowLeft | PadLeft),
           any(ArrowUp | PadUp) - any(ArrowDown | PadDown)};
    d = d + stick_;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    return length > 1 ? d * (1 / length) : d;
}

void KeyFinger::show(float width, float height, const Input& input) {
    shown_ = true;
    // From where the mouse or the last finger left off, else the middle.
    position_ = input.pointerPlaced() ? input.pointer() : Vec2{width / 2, height / 2};
    // The press that brings the pointer up presses nothing: the child has
    // not seen yet where it is.
    waitForPressUp_ = ((held_ | tapped_) & kPressControls) != 0;
}

void KeyFinger::step(float dt, float width, float height, Input& input) {
    if (width_ > 0 && height_ > 0 && (width != width_ || height != height_))
        position_ = {position_.x * width / width_, position_.y * height / height_};
    width_ = width;
    height_ = height;
    const std::uint16_t pressHeld = held_ & kPressControls;
    // Only a key or button going down, or the stick pushed anew, brings the
    // ring back after the mouse: one still held from before does not.
    const bool used = tapped_ != 0 || stickPushed_;
    // A mouse or touch holding the finger keeps it until it lets go.
    const bool fingerTaken = input.fingerDown() && !pressing_;
    if (!shown_ && used && !fingerTaken) {
        show(width, height, input);
    } else if (shown_ && !fingerTaken) {
        const Vec2 d = direction();
        // Turned back, it starts slow again: the child overshot and comes back
        // to place it.
        if (d.x * heading_.x + d.y * heading_.y <= 0) movingFor_ = 0;
        heading_ = d;
        if (d.x != 0 || d.y != 0) {
            const float ramp = std::min(1.0f, movingFor_ / kRampSeconds);
            const float speed = (kStartSpeed + (kTopSpeed - kStartSpeed) * ramp) * width;
            movingFor_ += dt;
            const Vec2 to{std::clamp(position_.x + d.x * speed * dt, 0.0f, width),
                          std::clamp(position_.y + d.y * speed * dt, 0.0f, height)};
            if (to != position_) {
                position_ = to;
                input.push(Input::Kind::Move, position_);
            }
        }
        const bool pressTapped = (tapped_ & kPressControls) != 0;
        if (waitForPressUp_) {
            waitForPressUp_ = pressHeld != 0;
        } else if (!pressing_ && (pressHeld || pressTapped)) {
            input.push(Input::Kind::Press, position_);
            pressing_ = true;
        }
        if (pressing_ && !pressHeld) {
            input.push(Input::Kind::Release, position_);
            pressing_ = false;
        }
    }
    tapped_ = 0;
    stickPushed_ = false;
}

void KeyFinger::setStick(Vec2 deflection) {
    if (deflection != stick_ && (deflection.x != 0 || deflection.y != 0)) stickPushed_ = true;
    stick_ = deflection;
}

}  // namespace frock
