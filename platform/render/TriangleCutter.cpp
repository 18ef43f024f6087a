/*
 * Breaks indexed triangles into pieces small enough for the bounds set on SDL's software
 * rasteriser. The cutter works from a stack: a triangle taken off it is dropped if it lies outside
 * the view, goes to the output if the size test accepts it, and is otherwise halved, with both
 * halves put back on the stack. Stack and output are buffers reused between calls, so a returned
 * result holds only until the next cut.
 */
#include "platform/render/TriangleCutter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SoftwareBounds.h"

namespace frock::render {

namespace {

// However far a triangle reaches past the view, cutting it ends: the
// pieces of any picture the game draws come to a few hundred at most.
constexpr std::size_t kMostSteps = 1 << 18;

float length(SDL_FPoint p, SDL_FPoint q) {
    return std::hypot(q.x - p.x, q.y - p.y);
}

// Adding 1 before halving rounds colours up: 255 with 255 stays 255, and 0 with 255 gives 128.
// Swapping the two ends gives the same vertex, so neighbours that both cut a shared side still
// meet there.
SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    const auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
            {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
             mid(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

bool finite(const SDL_Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
           std::isfinite(v.tex_coord.x) && std::isfinite(v.tex_coord.y);
}

}  // namespace

bool rasterisable(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int tw, int th) {
    const float x0 = std::min({a.position.x, b.position.x, c.position.x});
    const float x1 = std::max({a.position.x, b.position.x, c.position.x});
    const float y0 = std::min({a.position.y, b.position.y, c.position.y});
    const float y1 = std::max({a.position.y, b.position.y, c.position.y});
    // Negated so that a difference that is not a number is refused as well.
    if (!(x1 - x0 <= kLargestTriangleSide && y1 - y0 <= kLargestTriangleSide)) return false;
    // Without a texture there is no texel product to overflow, so the bounding box alone decides.
    if (tw <= 0 || th <= 0) return true;
    // SDL truncates each corner to a whole pixel, which may grow the area by
    // up to about the perimeter; a texel coordinate is the texture
    // coordinate times the texture's side, truncated.
    const double area = std::fabs((static_cast<double>(b.position.x) - a.position.x) *
                                      (static_cast<double>(c.position.y) - a.position.y) -
                                  (static_cast<double>(b.position.y) - a.position.y) *
                                      (static_cast<double>(c.position.x) - a.position.x)) /
                        2;
    const double perimeter = length(a.position, b.position) + length(b.position, c.position) +
                             length(c.position, a.position);
    double texel = 0;
    for (const SDL_Vertex* v : {&a, &b, &c})
        texel = std::max({texel, std::fabs(static_cast<double>(v->tex_coord.x) * tw),
                          std::fabs(static_cast<double>(v->tex_coord.y) * th)});
    // A picture of 800 texels a side, turned at its own size, makes triangles of area 320,000 and
    // perimeter about 2,731: 801 x 324,099 is about 259.6 million, under the bound of 268.4
    // million. At 814 a side the product is about 273.4 million, and the triangle has to be cut.
    return (texel + 1) * (area + 1.5 * perimeter + 2) < kLargestTexelTimesArea;
}

const std::vector<SDL_Vertex>& TriangleCutter::cut(const std::vector<SDL_Vertex>& vertices,
                                                   const std::vector<int>& indices, int tw, int th,
                                                   SDL_FRect within) {
    out_.clear();
    pending_.clear();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Indices are used unchecked, so each must lie within `vertices`; one or two left over at
        // the end are ignored.
        const Triangle t{
            {vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]}};
        if (finite(t.v[0]) && finite(t.v[1]) && finite(t.v[2])) pending_.push_back(t);
    }
    for (std::size_t step = 0; !pending_.empty() && step < kMostSteps; ++step) {
        // Taken as a copy: the pushes below may move the stack's memory while a, b and c still
        // refer to this triangle.
        const Triangle t = pending_.back();
        pending_.pop_back();
        const SDL_FPoint p[3] = {t.v[0].position, t.v[1].position, t.v[2].position};
        // Tested before cutting, so a triangle reaching far past the view spends no further steps
        // on pieces outside it. Only the bounding box counts, and a piece that just touches the
        // edge stays.
        if (std::max({p[0].x, p[1].x, p[2].x}) < within.x ||
            std::min({p[0].x, p[1].x, p[2].x}) > within.x + within.w ||
            std::max({p[0].y, p[1].y, p[2].y}) < within.y ||
            std::min({p[0].y, p[1].y, p[2].y}) > within.y + within.h)
            continue;
        if (rasterisable(t.v[0], t.v[1], t.v[2], tw, th)) {
            out_.insert(out_.end(), std::begin(t.v), std::end(t.v));
            continue;
        }
        // The longest side from corner k to the next, halved: two pieces of
        // half the area, neither thinner than the whole.
        int k = 0;
        float longest = -1;
        for (int i = 0; i < 3; ++i) {
            const float l = length(p[i], p[(i + 1) % 3]);
            if (l > longest) longest = l, k = i;
        }
        const SDL_Vertex& a = t.v[k];
        const SDL_Vertex& b = t.v[(k + 1) % 3];
        const SDL_Vertex& c = t.v[(k + 2) % 3];
        const SDL_Vertex m = midpoint(a, b);
        // Both halves keep the corner order, and so the winding, of the whole.
        pending_.push_back({{a, m, c}});
        pending_.push_back({{m, b, c}});
    }
    return out_;
}

}  // namespace frock::render
