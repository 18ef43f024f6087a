#pragma once

#include <vector>

#include "platform/scene/Picture.h"

namespace frock::web {

// A picture to rasterise ahead of the scene that shows it. The browser gives
// the game one thread, so a scene's pictures are drawn a few each frame
// rather than all in the frame that built the scene.
struct RasterLater {
    PictureRef picture;
    int width = 0, height = 0;
};

// While a scene is being built, the rasters asked for go here, not to work;
// null at all other times.
std::vector<RasterLater>* rasterQueue();
void setRasterQueue(std::vector<RasterLater>* queue);

}  // namespace frock::web
