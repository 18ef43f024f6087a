#pragma once

#include "platform/base/Math.h"

namespace tools {

// A tool counts as moving when it went further than this since the last
// drag step; a hand held still jitters less.
inline constexpr float kStillDistance = 0.01f;

inline bool moving(frock::Vec3 now, frock::Vec3 before) {
    return frock::distance(now, before) > kStillDistance;
}

// The scissors' and the tape roll's test: moved since the previous drag
// step? The first step after the tool is attached compares with the origin.
struct MotionTest {
    frock::Vec3 previousPosition;

    bool step(frock::Vec3 now) {
        const bool m = moving(now, previousPosition);
        previousPosition = now;
        return m;
    }
};

}  // namespace tools
