#pragma once

#include <cmath>

// Angle arithmetic of the turning handle, in degrees, single precision as
// the handle computes it.
namespace tools {

// 180/pi as a float.
inline constexpr float kDegreesPerRadian = 57.29578f;

// The angle of (dx, dy) from the x axis, in (-180, 180].
inline float angleOf(float dx, float dy) {
    return std::atan2(dy, dx) * kDegreesPerRadian;
}

// How far b lies from a the shorter way round, in (-180, 180]; positive is
// anticlockwise on screen.
inline float shortestDifference(float a, float b) {
    float r = std::fmod(b - a, 360.0f);
    if (r < 0) r += 360.0f;
    if (r > 180.0f) r -= 360.0f;
    return r;
}

}  // namespace tools
