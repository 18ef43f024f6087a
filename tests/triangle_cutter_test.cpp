// Cutting triangles SDL's software rasteriser cannot take: every piece is
// within its bounds, the pieces cover what the whole did and carry its
// texture where it was, and what lies outside the view or is not a number
// is left out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/SoftwareBounds.h"
#include "platform/render/TriangleCutter.h"

using namespace frock::render;

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};

double area(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::fabs((double(b.position.x) - a.position.x) * (double(c.position.y) - a.position.y) -
                     (double(b.position.y) - a.position.y) *
                         (double(c.position.x) - a.position.x)) /
           2;
}

// A square of `side` pixels about (cx, cy) turned `degrees`, its texture
// laid over it corner to corner, as two triangles.
struct Quad {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices{0, 1, 2, 0, 2, 3};
    float cx, cy, c, s, side;
    Quad(float cx_, float cy_, float side_, float degrees)
        : cx(cx_),
          cy(cy_),
          c(std::cos(degrees * 3.14159265f / 180)),
          s(std::sin(degrees * 3.14159265f / 180)),
          side(side_) {
        const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) vertices.push_back(at(u[i], v[i]));
    }
    SDL_Vertex at(float u, float v) const {
        const float x = (u - 0.5f) * side, y = (v - 0.5f) * side;
        return {{cx + c * x - s * y, cy + s * x + c * y}, kWhite, {u, v}};
    }
    // The texture coordinate the whole quad puts at a point.
    SDL_FPoint uvAt(SDL_FPoint p) const {
        const float x = p.x - cx, y = p.y - cy;
        return {(c * x + s * y) / side + 0.5f, (-s * x + c * y) / side + 0.5f};
    }
};

struct CutCase {
    const char* what;
    Quad quad;
    int texels;  // a square texture's side; 0 for none
    SDL_FRect view;
    double inView;  // the quad's area inside the view
};

TEST(TriangleCutter, PiecesKeepWithinTheBoundsCoverTheWholeAndCarryItsTexture) {
    const CutCase cases[] = {
        {"the play button turned on an 8K screen",
         Quad(3240, 2160, 1080, 10),
         1080,
         {0, 0, 6480, 4320},
         1080.0 * 1080},
        {"a large picture turned 45 degrees, from a texture of the largest side",
         Quad(2250, 2250, 3000, 45),
         4096,
         {0, 0, 4500, 4500},
         3000.0 * 3000},
        {"a plain colour wider than any side SDL adds up",
         Quad(20000, 20000, 20000, 30),
         0,
         {0, 0, 40000, 40000},
         20000.0 * 20000},
        // Only the part inside the view is drawn: a quarter of the quad.
        {"a picture mostly outside the view",
         Quad(0, 0, 2000, 0.001f),
         2000,
         {0, 0, 3000, 3000},
         1000.0 * 1000},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& v = c.quad.vertices;
        EXPECT_FALSE(rasterisable(v[0], v[1], v[2], c.texels, c.texels)) << "whole, it would fail";
        TriangleCutter cutter;
        const std::vector<SDL_Vertex>& pieces =
            cutter.cut(c.quad.vertices, c.quad.indices, c.texels, c.texels, c.view);
        ASSERT_EQ(pieces.size() % 3, 0u);
        ASSERT_GT(pieces.size(), 6u);
        double covered = 0;
        for (std::size_t i = 0; i < pieces.size(); i += 3) {
            const SDL_Vertex &a = pieces[i], &b = pieces[i + 1], &d = pieces[i + 2];
            ASSERT_TRUE(rasterisable(a, b, d, c.texels, c.texels)) << "piece " << i / 3;
            // What lies in the view of this piece.
            const double x0 =
                std::max<double>(c.view.x, std::min({a.position.x, b.position.x, d.position.x}));
            const double x1 = std::min<double>(
                c.view.x + c.view.w, std::max({a.position.x, b.position.x, d.position.x}));
            const double y0 =
                std::max<double>(c.view.y, std::min({a.position.y, b.position.y, d.position.y}));
            const double y1 = std::min<double>(
                c.view.y + c.view.h, std::max({a.position.y, b.position.y, d.position.y}));
            ASSERT_TRUE(x1 >= x0 && y1 >= y0) << "a piece wholly outside the view";
            covered += area(a, b, d);
            for (const SDL_Vertex* p : {&a, &b, &d}) {
                const SDL_FPoint want = c.quad.uvAt(p->position);
                EXPECT_NEAR(p->tex_coord.x, want.x, 1e-3) << "piece " << i / 3;
                EXPECT_NEAR(p->tex_coord.y, want.y, 1e-3) << "piece " << i / 3;
            }
        }
        // Pieces across the view's edge reach past it, never past the whole.
        EXPECT_GE(covered, c.inView * 0.999);
        EXPECT_LE(covered, double(c.quad.side) * c.quad.side * 1.001);
    }
}

TEST(TriangleCutter, ATriangleFarBeyondTheViewOrNotANumberEndsInFewPiecesOrNone) {
    const SDL_FRect view{0, 0, 1200, 800};
    const std::vector<int> one{0, 1, 2};
    struct Case {
        const char* what;
        std::vector<SDL_Vertex> corners;
        std::size_t mostPieces;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"reaching a billion pixels away",
         {{{-1e9f, -1e9f}, kWhite, {0, 0}},
          {{1e9f, 0}, kWhite, {1, 0}},
          {{0, 1e9f}, kWhite, {1, 1}}},
         4096},
        {"a corner not a number",
         {{{nan, 10}, kWhite, {0, 0}}, {{1000, 10}, kWhite, {1, 0}}, {{10, 1000}, kWhite, {1, 1}}},
         0},
        {"wholly outside the view",
         {{{5000, 5000}, kWhite, {0, 0}},
          {{9000, 5000}, kWhite, {1, 0}},
          {{5000, 9000}, kWhite, {1, 1}}},
         0},
    };
    for (const Case& c : cases) {
        TriangleCutter cutter;
        const std::vector<SDL_Vertex>& pieces = cutter.cut(c.corners, one, 2048, 2048, view);
        EXPECT_LE(pieces.size() / 3, c.mostPieces) << c.what;
        for (const SDL_Vertex& p : pieces) {
            EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y)) << c.what;
            EXPECT_LT(std::fabs(p.position.x), 2 * kLargestTriangleSide + view.w) << c.what;
        }
    }
}

}  // namespace
