#pragma once

#include "platform/base/Math.h"

// The strokes of a tool rubbed to and fro on what it cleans, beside the one
// its coming on counts: while it stays on, each way it goes of at least
// `length` that it turns back from, still on, is a stroke. The way it came
// on by is that first stroke's, and a way that takes it off is no rub, so
// going on and off counts one a time as it always did. A hand held still,
// or one that only jitters, never goes that far nor turns.
class ScrubStroke {
  public:
    // Turning back by less than this is a jitter, not a turn.
    static constexpr float kTurn = 0.06f;
    // Each stroke fades what it cleans by this much of its alpha; the one
    // that takes it below nothing cleans it away.
    static constexpr float kFade = 55;
    // The strokes that still take to clean away what shows `alpha`.
    static int strokesLeft(float alpha) {
        return alpha < 0 ? 0 : static_cast<int>(alpha / kFade) + 1;
    }

    void begin(frock::Vec2 at, float length);
    void end() { on_ = false; }
    // Each frame, before the contacts, with the tool's place now. A tool
    // moved off in this frame is still on until the contacts say so, so it
    // is the place of the frame before, where it still touched, that counts:
    // true when a stroke is done there.
    bool frame(frock::Vec2 now);

  private:
    bool step(frock::Vec2 at);

    bool on_ = false;
    bool cameOn_ = false;  // still going the way it came on by
    float length_ = 1;
    frock::Vec2 last_, start_, far_;
    float farthest_ = 0;
};
