#pragma once

#include <optional>

#include "platform/base/Math.h"

namespace frock {
class Engine;
class Object;
}  // namespace frock

namespace frock::driver {

// Where a finger can take hold of a world object as the screen is now: the
// offset (world units, from the object's position) of the point of it
// nearest its position that a press there would give to it and to nothing
// drawn or laid over it. None when no point of it can be pressed (it is
// hidden, transparent, covered or out of the view).
std::optional<Vec2> gripOffset(Engine& engine, const Object& o);

}  // namespace frock::driver
