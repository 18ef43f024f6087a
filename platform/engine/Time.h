#pragma once

#include <cstdint>

namespace frock {

// Game time: each frame's length scaled by the time scale. Unscaled time is
// what the clock on the wall (or the headless fixed step) says.
class Time {
  public:
    float deltaTime() const { return held_ ? 0 : unscaledDelta_ * timeScale_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // Held while something outside the game covers it (an advert), as a
    // phone pauses an app it hides: game time stands still whatever the
    // scale is set to meanwhile, and only the one who held it lets it go.
    bool held() const { return held_; }
    void setHeld(bool held) { held_ = held; }
    double unscaledTime() const { return unscaledTime_; }
    std::int64_t frame() const { return frame_; }

    void beginFrame(float unscaledDelta) {
        unscaledDelta_ = unscaledDelta;
        ++frame_;
        if (frame_ > 0) unscaledTime_ += unscaledDelta;
    }
    void reset() { *this = Time{}; }

  private:
    float unscaledDelta_ = 1.0f / 60.0f;
    float timeScale_ = 1;
    bool held_ = false;
    double unscaledTime_ = 0;
    std::int64_t frame_ = -1;
};

}  // namespace frock
