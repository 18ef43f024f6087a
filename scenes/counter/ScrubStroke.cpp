/*
 * Finds strokes from the tool's place alone, by following how far it gets from its last turning
 * point and when it starts back.
 */
#include "scenes/counter/ScrubStroke.h"

#include <cmath>

namespace {
float apart(frock::Vec2 a, frock::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

void ScrubStroke::begin(frock::Vec2 at, float length) {
    on_ = true;
    cameOn_ = true;
    length_ = length;
    last_ = start_ = far_ = at;
    farthest_ = 0;
}

bool ScrubStroke::frame(frock::Vec2 now) {
    const bool done = on_ && step(last_);
    last_ = now;
    return done;
}

bool ScrubStroke::step(frock::Vec2 at) {
    const float d = apart(at, start_);
    if (d > farthest_) {
        farthest_ = d;
        far_ = at;
        return false;
    }
    // With length_ 1, a way from 0.5 to -0.6 and back to -0.5 has farthest_ 1.1 and d 1.0: the 0.1
    // between is over kTurn, so it has turned.
    if (farthest_ - d <= kTurn) return false;
    // Turned back: the way just gone was a stroke if it was long enough.
    const bool stroke = !cameOn_ && farthest_ >= length_;
    cameOn_ = false;
    start_ = far_;
    far_ = at;
    farthest_ = apart(at, start_);
    return stroke;
}
