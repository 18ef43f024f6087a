/*
 * Plays the decoration scene by itself: decorationProgress reads what can be pressed and where the
 * flower and its target are, and decorationPlay turns that into driver script lines. The choices
 * come from the generator passed in, so the order of the draws is part of the result. The
 * registration at the end joins the two for the scene.
 */
#include "scenes/decoration/DecorationPlay.h"

#include <cmath>
#include <numbers>

#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"
#include "scenes/decoration/DressDecoration.h"
#include "scenes/decoration/FlowerCollision.h"
#include "tools/FlowerDrag.h"

using frock::Vec2;
using frock::driver::scriptNumber;
using frock::driver::scriptPoint;

namespace {
// The flower is dropped no further out than this share of its target's
// radius, so it lies well on the dress.
constexpr float kOnTarget = 0.8f;

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// The upper bound of range is exclusive: three names give 0, 1 or 2. The result points into the
// list, so it is good only as long as the list is.
const std::string* pickOne(const std::vector<std::string>& names, frock::Random& choices) {
    if (names.empty()) return nullptr;
    return &names[static_cast<std::size_t>(choices.range(0, static_cast<int>(names.size())))];
}

// A uniform fraction from the player's generator, to the thousandth.
float fraction(frock::Random& choices) {
    return static_cast<float>(choices.range(0, 1001)) / 1000.0f;
}
}  // namespace

DecorationProgress decorationProgress(frock::Engine& e) {
    DecorationProgress p;
    const DressDecoration* decoration = nullptr;
    e.world().forEach([&](frock::Object& o) {
        // Looked for before the filter below, so it is found even on an object that is inactive or
        // has no button.
        if (!decoration) decoration = o.get<DressDecoration>();
        if (!o.active() || !o.button || !o.button->interactable) return;
        for (const auto& click : o.button->onClick) {
            // Buttons are sorted by the operation they call, not by their names, so a renamed
            // button still lands in the right row.
            if (click.behaviour != "DressDecoration") continue;
            if (click.operation == "PlaceButton") p.buttons.push_back(o.name());
            if (click.operation == "PlaceFlower") p.flowers.push_back(o.name());
            if (click.operation == "PlaceLace") p.laces.push_back(o.name());
            if (click.operation == "OpenNextScene") p.nextUsable = true;
        }
    });
    const frock::Object* flower = decoration ? decoration->dFlower.get() : nullptr;
    // A flower that cannot be dragged leaves the grip unset, and decorationPlay then writes no
    // drag.
    if (!flower || !flower->get<FlowerDrag>()) return p;
    p.flower = flower->name();
    p.flowerAt = flower->position().xy();
    p.flowerGrip = frock::driver::gripOffset(e, *flower);
    const FlowerCollision* watcher = flower->get<FlowerCollision>();
    const frock::Object* target = watcher ? watcher->game.get() : nullptr;
    if (!target) return p;
    for (const auto& c : target->colliders)
        if (c->enabled && c->shape == frock::ShapeKind::Circle) {
            p.targetCentre = target->toWorld(c->offset);
            // A mirrored object has a negative x scale, and the radius must stay positive: radius
            // 0.5 at scale -2 gives 1. With several enabled circles the last one counts.
            p.targetRadius = c->radius * std::fabs(target->scale().x);
        }
    return p;
}

std::string decorationPlay(const DecorationProgress& seen, frock::Random& choices) {
    // A scene just opened is still fading in; once the next button has
    // been pressed the scene moves on by itself.
    if (!seen.nextUsable) return "wait 1\n";
    std::string s = "wait 1.3\n";
    // One name is drawn from each row in turn; an empty row adds no tap and uses up no draw.
    for (const auto* row : {&seen.buttons, &seen.flowers, &seen.laces})
        if (const std::string* name = pickOne(*row, choices)) s += "tap " + quoted(*name) + "\n";
    if (seen.flowerGrip && seen.targetRadius > 0) {
        const float angle = 2 * std::numbers::pi_v<float> * fraction(choices);
        // The square root spreads the spots evenly over the disc; without it they would crowd at
        // the centre. With a target radius of 1, a fraction of 0.25 gives 0.8 times 0.5, so 0.4
        // from the centre.
        const float out = kOnTarget * seen.targetRadius * std::sqrt(fraction(choices));
        const Vec2 spot{seen.targetCentre.x + out * std::cos(angle),
                        seen.targetCentre.y + out * std::sin(angle)};
        const Vec2 grip = *seen.flowerGrip;
        s += "press " + quoted(seen.flower) + " " + scriptNumber(grip.x) + " " +
             scriptNumber(grip.y) + "\n";
        // The finger holds the flower off its middle by the grip, so it must end at the spot plus
        // the grip for the middle to land on the spot.
        s += "drag " + scriptPoint(spot + grip) + " 0.6\n";
        s += "release\nwait 0.3\n";
    }
    s += "tap #DressDecoration.OpenNextScene\n";
    return s;
}

namespace {
const frock::driver::PlayerRegistration player{
    "4.DecorationScene", [](frock::Random& choices, frock::Engine& e) {
        return frock::driver::commands(decorationPlay(decorationProgress(e), choices));
    }};
}  // namespace
