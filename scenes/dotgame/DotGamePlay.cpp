#include "scenes/dotgame/DotGamePlay.h"

#include <cstdio>

#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"

using frock::Vec2;
using frock::driver::scriptNumber;

namespace {

bool hasCircle(const frock::Object& o) {
    for (const auto& c : o.colliders)
        if (c->shape == frock::ShapeKind::Circle) return true;
    return false;
}
}  // namespace

DotGameProgress dotGameProgress(frock::Engine& e) {
    DotGameProgress p;
    e.world().forEach([&](const frock::Object& o) {
        // A touched dot has lost its circle.
        if (o.tag() == "Dot" && o.active() && hasCircle(o)) {
            const frock::Vec3 at = o.position();
            p.dotsLeft.push_back({at.x, at.y});
        }
    });
    if (const frock::Object* popup = e.world().find("Popup"))
        p.popupShown = (popup->sprite && popup->sprite->colour.a > 0) ||
                       (popup->image && popup->image->colour.a > 0);
    if (const frock::Object* next = e.world().find("BtnNext"))
        p.nextUsable = next->button && next->button->interactable;
    if (const frock::Object* tracer = e.world().find("Tracer")) {
        if (!p.popupShown) p.grip = frock::driver::gripOffset(e, *tracer).value_or(Vec2{});
        for (const auto& c : tracer->colliders)
            if (c->shape == frock::ShapeKind::Circle) {
                p.tip = c->offset;
                break;
            }
    }
    return p;
}

std::string dotGamePlay(const DotGameProgress& done) {
    if (done.nextUsable) return "wait 0.3\ntap BtnNext\n";
    // The popup covers the tracer for the scene's first two seconds; a
    // tracer let go a moment ago may still be gliding home.
    std::string s = done.popupShown ? "wait 2.1\n" : "wait 0.6\n";
    if (!done.dotsLeft.empty()) {
        s += "press Tracer " + scriptNumber(done.grip.x) + " " + scriptNumber(done.grip.y) + "\n";
        // The finger stays where it took the tracer, so the tip lies on a
        // dot when the finger is at the dot, less the tip, plus the grip.
        bool first = true;
        for (const Vec2 d : done.dotsLeft) {
            const Vec2 f{d.x - done.tip.x + done.grip.x, d.y - done.tip.y + done.grip.y};
            s += "drag " + scriptNumber(f.x) + " " + scriptNumber(f.y) +
                 (first ? " 0.4\n" : " 0.05\n");
            first = false;
        }
        s += "release\n";
    }
    // The completion comes with the frame after the last dot.
    s += "wait 0.3\ntap BtnNext\n";
    return s;
}

namespace {
const frock::driver::PlayerRegistration player{"7.1MiniGame2",
                                               frock::driver::playOn(dotGameProgress, dotGamePlay)};
}  // namespace
