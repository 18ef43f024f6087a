#pragma once

namespace frock::driver {

// How many of the game's fixed 1/60 s steps a display's frame calls for, so
// the game keeps real time whatever the display's rate: one a frame at
// 60 Hz, one every other frame at 120 Hz, two a frame at 30 Hz. The time
// not yet stepped is carried to the next frame. A step may come a little
// early (the frame times a browser reports wobble around the period, and a
// strict count would step 0 then 2 on a 60 Hz display); the early part is
// owed and taken off the next. After a stall of more than a few periods
// (a hidden tab, a machine asleep) it steps once and starts again rather
// than racing through the time missed, as FramePacer does for a window.
class FrameSteps {
  public:
    static constexpr double kPeriod = 1.0 / 60.0;  // seconds
    static constexpr int kMostBehind = 4;          // periods
    static constexpr double kEarly = 0.25;         // of a period

    // The steps for the frame shown at `now` (seconds, any origin).
    int at(double now);

  private:
    bool started_ = false;
    double last_ = 0.0;
    double owed_ = 0.0;  // seconds not yet stepped (negative: stepped early)
};

}  // namespace frock::driver
