#pragma once

#include <chrono>

namespace frock::driver {

// When a window's next frame is due: on a fixed schedule of 60 a second
// counted from the start, so the time a frame takes and the sleep's own
// lateness are not added to every period (the game's clock moves a fixed
// step a frame, and would run slow). A frame late by less than a few
// periods is caught up by the ones after; after a longer stall (a dragged
// window, a machine asleep) the schedule starts again from then rather than
// racing through the frames missed.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kPeriod = std::chrono::nanoseconds(16'666'667);
    static constexpr int kMostBehind = 4;  // periods

    explicit FramePacer(Clock::time_point start) : due_(start) {}
    // The time to wake for the next frame, given the time now (the frame
    // just drawn); the caller sleeps until then.
    Clock::time_point next(Clock::time_point now);

  private:
    Clock::time_point due_;
};

}  // namespace frock::driver
