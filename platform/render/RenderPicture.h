#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/scene/Picture.h"

namespace frock::render {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct RasterSize {
    int w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// A raster made for one size serves any size within a tenth of it: a picture
// that grows in a tween then needs a new raster every few frames, not each one.
bool closeEnough(RasterSize have, RasterSize want);
// Within a pixel or two (or a fiftieth of a large side): drawn at its own
// size on whole pixels, such a raster looks the same and is copied as it is.
bool nearlySame(float have, float want);
bool nearlySame(RasterSize have, RasterSize want);

enum class PictureFormat { Svg, Png };

// What the renderer keeps behind Picture::data: the file's bytes (each
// renderer rasterises from them at the sizes it draws) and the rasters a
// worker made ahead, waiting for the main thread to upload them.
struct PictureData {
    PictureFormat format = PictureFormat::Svg;
    std::vector<unsigned char> bytes;
    float naturalW = 0, naturalH = 0;  // SVG units or PNG pixels
    std::uint64_t id = 0;              // unique for the run, the texture caches' key
    std::mutex aheadMutex;
    std::vector<SurfacePtr> ahead;
    // Sizes some renderer holds a texture of: nothing to rasterise ahead.
    std::vector<RasterSize> uploaded;
};

// Null for a picture that did not come from loadPicture.
PictureData* dataOf(const Picture& picture);

// The raster a picture drawn over w x h pixels needs: the picture's own
// proportions, sharp along both sides (the drawing stretches it to fit).
RasterSize rasterSizeFor(const PictureData& data, float w, float h);

// Safe on any thread; null (and SDL's reason in SDL_GetError) on failure.
SurfacePtr rasterise(const PictureData& data, RasterSize size);

// A raster made ahead that serves `size` (with `exact`, only one nearly the
// same), handed over once; null if none.
SurfacePtr takeAhead(PictureData& data, RasterSize size, bool exact = false);
// Makes a raster of `size` and keeps it for the first renderer that draws
// that size, unless one is kept or (without `evenIfUploaded`, for a renderer
// that asked for it) some renderer has that size already; safe on any thread.
void rasteriseAhead(PictureData& data, RasterSize size, bool evenIfUploaded = false);
// A renderer made, or let go of, a texture of this size.
void noteUploaded(PictureData& data, RasterSize size);
void noteDropped(PictureData& data, RasterSize size);

}  // namespace frock::render
