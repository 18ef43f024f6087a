/*
 * Free helpers for dragging without the DragTool base: a Grip is taken at the press and must be
 * kept for the drag steps, which add it to the finger's current point.
 */
#include "tools/Grip.h"

#include "platform/audio/Audio.h"
#include "platform/engine/Context.h"

namespace tools {

using frock::Vec3;

Vec3 fingerInWorld(frock::Context& e) {
    return e.camera().screenToWorld(e.input().pointer());
}

void Grip::take(const frock::Behaviour& b) {
    // Object at x 3, finger at 2.5: the offset is 0.5, so a finger moved to 4 puts the object at
    // 4.5.
    offset = b.object().position() - fingerInWorld(b.game());
}

Vec3 Grip::target(const frock::Behaviour& b) const {
    return fingerInWorld(b.game()) + offset;
}

void Grip::follow(const frock::Behaviour& b) const {
    const Vec3 q = target(b);
    b.object().setPosition({q.x, q.y, 0});
}

void showCursor(const frock::Behaviour& b) {
    b.game().input().setCursorVisible(true);
}

void glideHome(const frock::Behaviour& b, Vec3 home) {
    showCursor(b);
    b.tweens().move(b.object(), home, 0.5f);
}

void setHint(frock::Context& e, std::string_view name, bool shown) {
    frock::Object* o = e.find(name).get();
    if (!o) return;
    const int alpha = shown ? 255 : 0;
    // A sprite takes precedence: an object with both has only its sprite's alpha changed.
    if (o->sprite)
        o->sprite->colour.a = alpha;
    else if (o->image)
        o->image->colour.a = alpha;
}

void switchSound(frock::Context& e, frock::Object* o, bool on) {
    if (o && o->sound) e.audio().setEnabled(*o, on);
}

void switchOwnSoundAndAnimation(const frock::Behaviour& b, bool on) {
    frock::Object& o = b.object();
    switchSound(b.game(), &o, on);
    if (o.animator) o.animator->enabled = on;
}

}  // namespace tools
