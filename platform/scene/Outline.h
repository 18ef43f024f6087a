#pragma once

#include "platform/base/Math.h"
#include "platform/scene/Components.h"

namespace frock {

// Twice the signed area of a polygon collider's outline: positive when its
// points run anticlockwise.
float doubleArea(const Collider& c);

// The outline turns one way at every corner and encloses some area.
bool convexOutline(const Collider& c);

// A point of the object's frame lies inside the polygon (its edge included).
bool insideOutline(const Collider& c, Vec2 local);

}  // namespace frock
