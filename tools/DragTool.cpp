#include "tools/DragTool.h"

#include "platform/engine/Context.h"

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
    }
    ActionUpEvent.raise();
}

void DragTool::showHint(std::string_view name, bool shown) const {
    game().find(name).setAlpha(shown ? 255 : 0);
}

}  // namespace tools
