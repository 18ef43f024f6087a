#include "tools/DragTool.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"

namespace tools {

using frock::Vec3;

// The cameras are orthographic, so the depth changes nothing but z.
Vec3 DragTool::fingerInWorld() const {
    frock::Context& g = game();
    return g.camera().screenToWorld(g.input().pointer());
}

void DragTool::onPress() {
    pressing();
    offset_ = object().position() - fingerInWorld();
    ActionDownEvent.raise();
}

void DragTool::onDrag() {
    follow(fingerInWorld() + offset_);
    moved();
    ActionMoveEvent.raise();
}

void DragTool::follow(Vec3 gripped) {
    object().setPosition({gripped.x, gripped.y, 0});
}

void DragTool::onRelease() {
    releasing();
    game().input().setCursorVisible(true);
    if (const std::optional<Home> h = returnTo()) {
        // The glide belongs to no behaviour: a scene may take the tool's
        // drag away while it is still on its way home, and a new press does
        // not stop it either. Only a target that takes the tool ends it.
        const frock::ObjectRef me(object());
        if (h->local)
            tweens().localMove(me, h->point, kGlideSeconds).outliveOwner();
        else
            tweens().move(me, h->point, kGlideSeconds).outliveOwner();
    } else if (const Vec3 inside = shownInView();
               slidesIntoView() &&
               (inside.x != object().position().x || inside.y != object().position().y)) {
        // Let go with much of it past the view's edge, a tool that stays
        // where it is put would be lost there: it slides in until it shows.
        tweens().move(frock::ObjectRef(object()), inside, kGlideSeconds).outliveOwner();
    }
    ActionUpEvent.raise();
}

Vec3 DragTool::shownInView() const {
    const frock::Camera& cam = game().camera();
    Vec3 at = object().position();
    if (!object().sprite) return at;
    const frock::Vec2 scale = object().scale();
    // Three quarters of it each way is enough to see it and take it again;
    // a tool may still be left over a button by the view's edge.
    const float halfW = object().sprite->size.x * std::fabs(scale.x) / 4;
    const float halfH = object().sprite->size.y * std::fabs(scale.y) / 4;
    const float viewW = cam.size * cam.aspect, viewH = cam.size;
    auto keep = [](float v, float middle, float room, float half) {
        if (half >= room) return middle;
        return std::clamp(v, middle - room + half, middle + room - half);
    };
    at.x = keep(at.x, cam.position.x, viewW, halfW);
    at.y = keep(at.y, cam.position.y, viewH, halfH);
    return at;
}

void DragTool::showHint(std::string_view name, bool shown) const {
    game().find(name).setAlpha(shown ? 255 : 0);
}

}  // namespace tools
