/*
 * Plays the decoration scene automatically. decorationProgress takes a snapshot of the world:
 * which choice buttons can be pressed, how the flower is gripped and where it may stay.
 * decorationPlay turns that snapshot into taps and one drag without looking at the world again.
 * All random choices come from the generator passed in, so the order of the draws is part of the
 * result.
 */
#include "scenes/decoration/DecorationPlay.h"

#include <algorithm>

#include "core/PlayPace.h"
#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Outline.h"
#include "scenes/decoration/DressDecoration.h"
#include "scenes/decoration/FlowerCollision.h"
#include "tools/FlowerDrag.h"

using frock::Vec2;

namespace {
// The flower is dropped within the target drawn in by this share about its
// middle, so it lies well on the skirt.
constexpr float kOnTarget = 0.8f;
constexpr int kTries = 64;

const std::string* pickOne(const std::vector<std::string>& names, frock::Random& choices) {
    if (names.empty()) return nullptr;
    // The upper bound of range is exclusive, so the size itself can be passed without running past
    // the last name.
    return &names[static_cast<std::size_t>(choices.range(0, static_cast<int>(names.size())))];
}

// A uniform fraction from the player's generator, to the thousandth.
float fraction(frock::Random& choices) {
    return static_cast<float>(choices.range(0, 1001)) / 1000.0f;
}

// A random point of a convex outline drawn in about its middle; none for an
// outline with no inside.
std::optional<Vec2> spotOn(const std::vector<Vec2>& outline, frock::Random& choices) {
    // Fewer than three points enclose nothing; an empty target ends here too, and the flower is
    // then not dragged.
    if (outline.size() < 3) return std::nullopt;
    Vec2 middle{}, low = outline.front(), high = outline.front();
    for (const Vec2& p : outline) {
        middle = middle + p;
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const float n = static_cast<float>(outline.size());
    // The middle is the mean of the corners, which lies inside a convex outline.
    middle = {middle.x / n, middle.y / n};
    frock::Collider inner;
    inner.shape = frock::ShapeKind::Polygon;
    inner.pointCount = static_cast<int>(outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i)
        inner.points[i] = middle + (outline[i] - middle) * kOnTarget;
    // Points are drawn from the box round the full outline and kept only if inside the smaller
    // one. For a square, about 0.8 * 0.8 = 0.64 of the draws fit, so the tries rarely run out; if
    // they do, the middle serves.
    for (int i = 0; i < kTries; ++i) {
        // Braces evaluate from left to right, so x takes the first draw and y the second.
        const Vec2 p{low.x + (high.x - low.x) * fraction(choices),
                     low.y + (high.y - low.y) * fraction(choices)};
        if (frock::insideOutline(inner, p)) return p;
    }
    return middle;
}
}  // namespace

DecorationProgress decorationProgress(frock::Engine& e) {
    DecorationProgress p;
    const DressDecoration* decoration = nullptr;
    e.world().forEach([&](frock::Object& o) {
        // Looked up before the button test below, which would otherwise skip an owner that is no
        // button.
        if (!decoration) decoration = o.get<DressDecoration>();
        if (!o.active() || !o.button || !o.button->interactable) return;
        for (const auto& click : o.button->onClick) {
            if (click.behaviour != "DressDecoration") continue;
            if (click.operation == "PlaceButton") p.buttons.push_back(o.name());
            if (click.operation == "PlaceFlower") p.flowers.push_back(o.name());
            if (click.operation == "PlaceLace") p.laces.push_back(o.name());
            if (click.operation == "OpenNextScene") p.nextUsable = true;
        }
    });
    const frock::Object* flower = decoration ? decoration->dressFlower.get() : nullptr;
    // Without a draggable flower the snapshot still carries the buttons found above, so the
    // choices can be made.
    if (!flower || !flower->get<FlowerDrag>()) return p;
    p.flower = flower->name();
    p.flowerAt = flower->position().xy();
    p.flowerGrip = frock::driver::gripOffset(e, *flower);
    const FlowerCollision* watcher = flower->get<FlowerCollision>();
    const frock::Object* target = watcher ? watcher->stayArea.get() : nullptr;
    if (!target) return p;
    for (const auto& c : target->colliders)
        if (c->enabled && c->shape == frock::ShapeKind::Polygon) {
            // Cleared for each polygon, so with several enabled ones the last is the target, not a
            // mix of their corners.
            p.target.clear();
            for (int i = 0; i < c->pointCount; ++i)
                p.target.push_back(
                    target->toWorld(c->offset + c->points[static_cast<std::size_t>(i)]));
        }
    return p;
}

frock::driver::Plan decorationPlay(const DecorationProgress& seen, frock::Random& choices) {
    frock::driver::Plan p;
    // Once the next button has been pressed the scene moves on by itself.
    if (!seen.nextUsable) {
        p.wait(1);
        return p;
    }
    // A scene just opened is still fading in.
    p.wait(PlayPace::kFadeIn);
    // One tap for each kind; a row with no usable button is skipped and takes no draw.
    for (const auto* row : {&seen.buttons, &seen.flowers, &seen.laces})
        if (const std::string* name = pickOne(*row, choices)) p.tap(*name);
    const std::optional<Vec2> spot = spotOn(seen.target, choices);
    if (seen.flowerGrip && spot) {
        const Vec2 grip = *seen.flowerGrip;
        // Grip is added at both ends so the flower's own position lands on the spot: grip (0.1,
        // 0.2) and spot (1, 1) release the finger at (1.1, 1.2).
        p.press(seen.flower, grip).dragTo(*spot + grip, 0.6).release().wait(0.3);
    }
    // The button is found by the operation it calls, not by its object name.
    p.tap(frock::driver::buttonCalling("DressDecoration", "OpenNextScene"));
    return p;
}

namespace {
const frock::driver::PlayerRegistration player{
    "4.DecorationScene", [](frock::Random& choices, frock::Engine& e) {
        return decorationPlay(decorationProgress(e), choices);
    }};
}  // namespace
