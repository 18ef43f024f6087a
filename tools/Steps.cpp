/*
 * Null-tolerant steps for the scenes: each resolves its object and checks for the needed component
 * before acting, so callers can pass on a failed lookup unchecked.
 */
#include "tools/Steps.h"

#include "platform/audio/Audio.h"

namespace tools {

void setAlpha(frock::Object* o, int alpha) {
    if (!o) return;
    // Both are set, since an object may carry a sprite and an image.
    if (o->sprite) o->sprite->colour.a = alpha;
    if (o->image) o->image->colour.a = alpha;
}

void setInteractable(const frock::ButtonRef& b, bool on) {
    if (frock::Button* button = b.get()) button->interactable = on;
}

void play(frock::Context& e, const frock::SoundRef& s) {
    if (frock::Object* o = s.object(); o && o->sound) e.audio().play(*o);
}

void playEffect(frock::Context& e, const frock::EffectRef& fx) {
    if (frock::Object* o = fx.object(); o && o->particles) e.playParticles(*o);
}

void removeCollider(frock::Object* o, frock::ShapeKind shape) {
    if (!o) return;
    for (const auto& c : o->colliders)
        if (c->shape == shape) {
            // Return at once: the removal changes the list this loop is walking.
            o->removeCollider(c.get());
            return;
        }
}

}  // namespace tools
