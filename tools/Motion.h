#pragma once

#include "platform/engine/Math.h"

namespace tools {

// A tool counts as moving when it went further than this since the last
// drag step; a hand held still jitters less.
inline constexpr float kStillDistance = 0.01f;

inline bool moving(frock::Vec3 now, frock::Vec3 before) {
    return frock::distance(now, before) > kStillDistance;
}

}  // namespace tools
