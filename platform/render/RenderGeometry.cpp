#include "platform/render/RenderGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Math.h"

namespace frock::render {

// With 90 degrees and 2 pixels a unit, ux becomes (0, -2) and uy (-2, 0): local x points up the
// screen and local y to the left.
Frame Frame::turned(SDL_FPoint origin, float degrees, float kx, float ky) {
    const float r = radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    // Counter-clockwise with y up is clockwise once y points down.
    return {origin, {c * kx, -s * kx}, {-s * ky, -c * ky}};
}

// The length of the axis vector, so the turn drops out and a mirrored axis still gives a positive
// scale.
float Frame::pixelsPerUnitX() const {
    return std::hypot(ux.x, ux.y);
}
float Frame::pixelsPerUnitY() const {
    return std::hypot(uy.x, uy.y);
}

void Painter::picture(SDL_Texture* texture, const Frame& frame, float w, float h, FillMethod method,
                      float fill, SDL_Color colour) {
    const Box whole = Box::centred(w, h);
    // The box is cut, not squeezed. For w = 200 and a fill of 0.25, Horizontal keeps x from -100
    // to -50 and HorizontalRight from 50 to 100.
    Box part = whole;
    switch (method) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal:
            part.x1 = whole.x0 + fill * w;
            break;
        case FillMethod::HorizontalRight:
            part.x0 = whole.x1 - fill * w;
            break;
        case FillMethod::Vertical:
            part.y1 = whole.y0 + fill * h;
            break;
        case FillMethod::VerticalTop:
            part.y0 = whole.y1 - fill * h;
            break;
        case FillMethod::Radial:
            radial(texture, frame, w, h, fill, colour);
            return;
    }
    quad(texture, frame, whole, part, colour);
}

void Painter::quad(SDL_Texture* texture, const Frame& frame, Box whole, Box part,
                   SDL_Color colour) {
    if (part.x1 <= part.x0 || part.y1 <= part.y0) return;
    const float w = whole.x1 - whole.x0, h = whole.y1 - whole.y0;
    const auto corner = [&](float x, float y) {
        // Texture rows run downwards, local y upwards.
        return SDL_Vertex{frame.at(x, y), colour, {(x - whole.x0) / w, (whole.y1 - y) / h}};
    };
    vertices_.clear();
    vertices_.push_back(corner(part.x0, part.y1));
    vertices_.push_back(corner(part.x1, part.y1));
    vertices_.push_back(corner(part.x1, part.y0));
    vertices_.push_back(corner(part.x0, part.y0));
    indices_.assign({0, 1, 2, 0, 2, 3});
    // Upright, SDL copies the two triangles as one rectangle, whatever its size.
    if (frame.ux.y == 0 && frame.uy.x == 0) {
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        return;
    }
    submit(texture);
}

// A pie of the box, exact: the fan's rim follows the box's edges, passing
// through each corner the sweep has gone by.
void Painter::radial(SDL_Texture* texture, const Frame& frame, float w, float h, float fill,
                     SDL_Color colour) {
    if (fill <= 0) return;
    const float sweep = std::min(fill, 1.0f) * 360.0f;
    // On the edge of the unit box about the centre, `a` degrees clockwise
    // from straight up.
    const auto rim = [&](float a) {
        const float t = radians(90.0f - a);
        const float c = std::cos(t), s = std::sin(t);
        // Stretches the direction until its longer component is 0.5. At 45 degrees both are about
        // 0.707, giving (0.5, 0.5), the top right corner.
        const float k = 0.5f / std::max(std::fabs(c), std::fabs(s));
        const float x = c * k, y = s * k;
        return SDL_Vertex{frame.at(x * w, y * h), colour, {x + 0.5f, 0.5f - y}};
    };
    vertices_.clear();
    vertices_.push_back(SDL_Vertex{frame.at(0, 0), colour, {0.5f, 0.5f}});
    vertices_.push_back(rim(0));
    // A sweep of 90 passes only the corner at 45, so the rim is 0, 45, 90. A sweep of exactly 45
    // gets that corner once, from the last rim point.
    for (float cornerAt : {45.0f, 135.0f, 225.0f, 315.0f})
        if (cornerAt < sweep) vertices_.push_back(rim(cornerAt));
    vertices_.push_back(rim(sweep));
    fan(texture);
}

void Painter::roundedRect(SDL_FRect rect, const float (&radii)[4], SDL_Color colour) {
    if (rect.w <= 0 || rect.h <= 0) return;
    constexpr int kSteps = 5;
    // Half the shorter side, so neighbouring arcs cannot overlap: in a 100 x 40 rectangle a radius
    // of 30 becomes 20.
    const float limit = std::min(rect.w, rect.h) / 2;
    // Arc centres inset by their radius, and where each arc starts (y down).
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.w, y1 = rect.y + rect.h;
    const float cx[4] = {x0, x1, x1, x0}, cy[4] = {y0, y0, y1, y1};
    const float sx[4] = {1, -1, -1, 1}, sy[4] = {1, 1, -1, -1};
    const float startDeg[4] = {180, 270, 0, 90};
    vertices_.clear();
    vertices_.push_back(SDL_Vertex{{x0 + rect.w / 2, y0 + rect.h / 2}, colour, {0, 0}});
    for (int c = 0; c < 4; ++c) {
        const float r = std::clamp(radii[c], 0.0f, limit);
        const float ax = cx[c] + sx[c] * r, ay = cy[c] + sy[c] * r;
        // A square corner needs one vertex, the corner itself; a rounded one gets six.
        const int steps = r > 0 ? kSteps : 0;
        for (int i = 0; i <= steps; ++i) {
            const float t = radians(startDeg[c] + 90.0f * static_cast<float>(i) / kSteps);
            vertices_.push_back(
                SDL_Vertex{{ax + r * std::cos(t), ay + r * std::sin(t)}, colour, {0, 0}});
        }
    }
    vertices_.push_back(vertices_[1]);  // back to where the rim started
    fan(nullptr);
}

void Painter::fan(SDL_Texture* texture) {
    indices_.clear();
    for (int k = 1; k + 1 < static_cast<int>(vertices_.size()); ++k) {
        indices_.push_back(0);
        indices_.push_back(k);
        indices_.push_back(k + 1);
    }
    if (indices_.empty()) return;
    submit(texture);
}

void Painter::submit(SDL_Texture* texture) {
    int tw = 0, th = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    bool whole = true;
    for (std::size_t i = 0; whole && i + 2 < indices_.size(); i += 3)
        whole = rasterisable(vertices_[indices_[i]], vertices_[indices_[i + 1]],
                             vertices_[indices_[i + 2]], tw, th);
    if (whole) {
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        return;
    }
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    const std::vector<SDL_Vertex>& pieces =
        cutter_.cut(vertices_, indices_, tw, th,
                    {0, 0, static_cast<float>(view.w), static_cast<float>(view.h)});
    // Each piece its own corners: given shared ones, SDL takes two pieces
    // whose corners line up as a rectangle for an upright copy of the
    // texture, whichever part of it they show.
    indices_.resize(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) indices_[i] = static_cast<int>(i);
    if (!pieces.empty())
        SDL_RenderGeometry(renderer_, texture, pieces.data(), static_cast<int>(pieces.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
}

}  // namespace frock::render
