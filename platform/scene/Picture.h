#pragma once

#include <memory>
#include <string>

#include "platform/base/Math.h"

namespace frock {

// A picture from assets/art, known by its name. What the renderer keeps for
// it (the parsed file, textures per drawn size) hangs off `data` and is the
// renderer's own business.
struct Picture {
    std::string name;
    std::string path;
    Vec2 naturalSize;  // in world units (100 SVG units make one)
    std::shared_ptr<void> data;
};

using PictureRef = std::shared_ptr<const Picture>;

}  // namespace frock
