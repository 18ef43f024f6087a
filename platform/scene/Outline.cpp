#include "platform/scene/Outline.h"

#include <cmath>

namespace frock {
namespace {

// Smaller than this (a hundredth of a unit square) the physics would weld
// the corners together.
constexpr float kSmallestArea = 1e-4f;

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

Vec2 corner(const Collider& c, int i) {
    return c.points[static_cast<std::size_t>(i % c.pointCount)];
}

}  // namespace

float doubleArea(const Collider& c) {
    float a = 0;
    for (int i = 0; i < c.pointCount; ++i) a += cross(corner(c, i), corner(c, i + 1));
    return a;
}

bool convexOutline(const Collider& c) {
    if (c.pointCount < 3 || c.pointCount > Collider::kMostPoints) return false;
    const float area = doubleArea(c);
    if (!std::isfinite(area) || std::fabs(area) < 2 * kSmallestArea) return false;
    for (int i = 0; i < c.pointCount; ++i) {
        const Vec2 a = corner(c, i), b = corner(c, i + 1), d = corner(c, i + 2);
        // Every corner turns the same way as the whole outline, or goes straight on.
        if (cross(b - a, d - b) * area < 0) return false;
    }
    return true;
}

bool insideOutline(const Collider& c, Vec2 local) {
    if (c.pointCount < 3) return false;
    const float sense = doubleArea(c) < 0 ? -1.0f : 1.0f;
    const Vec2 p = local - c.offset;
    for (int i = 0; i < c.pointCount; ++i) {
        const Vec2 a = corner(c, i), b = corner(c, i + 1);
        if (cross(b - a, p - a) * sense < 0) return false;
    }
    return true;
}

}  // namespace frock
