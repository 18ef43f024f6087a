#pragma once

#include <SDL.h>

#include <vector>

#include "platform/render/TriangleCutter.h"
#include "platform/scene/Components.h"

namespace frock::render {

// Channels clamped to what SDL takes: a fade may step past either end.
inline SDL_Color toSdl(Colour c) {
    const auto channel = [](int v) { return static_cast<Uint8>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Where a drawn thing sits: its local space (y up) mapped onto pixels of
// the game view (y down), turned and scaled, mirrored by a negative scale.
struct Frame {
    SDL_FPoint origin{0, 0};
    SDL_FPoint ux{1, 0}, uy{0, -1};  // one local unit along x and along y

    // Turned `degrees` counter-clockwise, `kx` and `ky` pixels a local unit.
    static Frame turned(SDL_FPoint origin, float degrees, float kx, float ky);
    SDL_FPoint at(float x, float y) const {
        return {origin.x + ux.x * x + uy.x * y, origin.y + ux.y * x + uy.y * y};
    }
    float pixelsPerUnitX() const;
    float pixelsPerUnitY() const;
};

// A rectangle of local space, y up.
struct Box {
    float x0, y0, x1, y1;
    static Box centred(float w, float h) { return {-w / 2, -h / 2, w / 2, h / 2}; }
};

// Builds triangles into buffers it keeps, so drawing allocates nothing once
// they have grown, and hands them to SDL_RenderGeometry, cut where SDL's
// software rasteriser could not take them whole.
class Painter {
  public:
    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

    // A texture over a w x h box centred on the frame's origin, only the part
    // its fill reveals; a radial fill sweeps clockwise from the top.
    void picture(SDL_Texture* texture, const Frame& frame, float w, float h, FillMethod method,
                 float fill, SDL_Color colour);
    // The part of a texture laid over `whole` that falls in `part`.
    void quad(SDL_Texture* texture, const Frame& frame, Box whole, Box part, SDL_Color colour);
    // A filled rectangle in view pixels whose corners (top-left, top-right,
    // bottom-right, bottom-left) are rounded by the given radii.
    void roundedRect(SDL_FRect rect, const float (&radii)[4], SDL_Color colour);

  private:
    void radial(SDL_Texture* texture, const Frame& frame, float w, float h, float fill,
                SDL_Color colour);
    void fan(SDL_Texture* texture);
    void submit(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    TriangleCutter cutter_;
};

}  // namespace frock::render
