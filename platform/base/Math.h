#pragma once

#include <cmath>

namespace frock {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    Vec2 xy() const { return {x, y}; }
};

inline float distance(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Red, green, blue and alpha on the 0-255 scale. Kept as ints so a fade that
// steps below zero can be written as it is and clamped where it is drawn.
struct Colour {
    int r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Colour, Colour) = default;
    static constexpr Colour white(int alpha = 255) { return {255, 255, 255, alpha}; }
};

constexpr float kPi = 3.14159265358979323846f;
inline float radians(float degrees) {
    return degrees * kPi / 180.0f;
}
inline float degrees(float radians) {
    return radians * 180.0f / kPi;
}

// An angle in degrees brought into (-180, 180].
inline float wrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r <= -180.0f) r += 360.0f;
    if (r > 180.0f) r -= 360.0f;
    return r;
}

}  // namespace frock
