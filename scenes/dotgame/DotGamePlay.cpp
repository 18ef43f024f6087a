#include "scenes/dotgame/DotGamePlay.h"

#include "core/PlayPace.h"
#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"
#include "scenes/dotgame/OpenLevelToNext.h"
#include "tools/HowToCard.h"

using frock::Vec2;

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

frock::driver::Plan dotGamePlay(const DotGameProgress& done) {
    frock::driver::Plan p;
    if (done.nextUsable) {
        p.wait(0.3).tap("BtnNext");
        return p;
    }
    // The popup covers the tracer for the scene's first seconds; a tracer
    // let go a moment ago may still be gliding home.
    p.wait(done.popupShown ? tools::kHowToSeconds + 0.1 : PlayPace::kGlideHome);
    if (!done.dotsLeft.empty()) {
        p.press("Tracer", done.grip);
        // The finger stays where it took the tracer, so the tip lies on a
        // dot when the finger is at the dot, less the tip, plus the grip.
        bool first = true;
        for (const Vec2 d : done.dotsLeft) {
            p.dragTo(d - done.tip + done.grip, first ? 0.4 : 0.05);
            first = false;
        }
        p.release();
    }
    // The completion comes with the frame after the last dot.
    p.wait(0.3).tap("BtnNext");
    return p;
}

namespace {
const frock::driver::PlayerRegistration player{"7.1MiniGame2",
                                               frock::driver::playOn(dotGameProgress, dotGamePlay)};
}  // namespace
