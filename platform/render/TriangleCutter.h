#pragma once

#include <SDL2/SDL.h>

#include <vector>

namespace frock::render {

// Whether SDL's software rasteriser draws this triangle as it is, with a
// texture of tw x th texels (0 x 0 for none): see SoftwareBounds.h.
bool rasterisable(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int tw, int th);

// Cuts triangles SDL's software rasteriser cannot take into pieces it can,
// into buffers it keeps, so cutting allocates nothing once they have grown.
class TriangleCutter {
  public:
    // The triangles of `vertices` by `indices`, three vertices each, cut in
    // halves across their longest side until each is rasterisable, texture
    // and colour following. Pieces wholly outside `within` (view pixels) and
    // triangles with a corner that is not a number are left out.
    const std::vector<SDL_Vertex>& cut(const std::vector<SDL_Vertex>& vertices,
                                       const std::vector<int>& indices, int tw, int th,
                                       SDL_FRect within);

  private:
    struct Triangle {
        SDL_Vertex v[3];
    };
    std::vector<Triangle> pending_;
    std::vector<SDL_Vertex> out_;
};

}  // namespace frock::render
