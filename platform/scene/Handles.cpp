/*
 * Carries out the verbs of object and component handles. Each call resolves its handle afresh
 * through get() or object() and leaves everything untouched when that gives null, so a handle may
 * outlive what it names. Settings such as position, alpha or fill are written straight to the
 * object or its component, while sound and particle playback also goes through the engine of the
 * object's world.
 */
#include <string>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace frock {

namespace {
// The engine an object's scene runs in; none for a scene still being built
// on the loading thread.
Engine* engineOf(const Object* o) {
    return (o && o->world().hasEngine()) ? &o->world().engine() : nullptr;
}
}  // namespace

void ObjectRef::setAlpha(int alpha) const {
    Object* o = get();
    if (!o) return;
    // Only this object's own components change; its children keep their alpha.
    if (o->sprite) o->sprite->colour.a = alpha;
    if (o->image) o->image->colour.a = alpha;
    if (o->text) o->text->colour.a = alpha;
}

void ObjectRef::setActive(bool on) const {
    if (Object* o = get()) o->setActive(on);
}

void ObjectRef::remove() const {
    if (Object* o = get()) o->remove();
}

Vec3 ObjectRef::position() const {
    Object* o = get();
    return o ? o->position() : Vec3{};
}

void ObjectRef::setPosition(Vec3 world) const {
    if (Object* o = get()) o->setPosition(world);
}

void ObjectRef::setRotation(float worldDegrees) const {
    if (Object* o = get()) o->setRotation(worldDegrees);
}

template <>
void CompRef<Button>::setInteractable(bool on) const {
    if (Button* b = get()) b->interactable = on;
}

template <>
bool CompRef<Button>::interactable() const {
    const Button* b = get();
    return b && b->interactable;
}

template <>
void CompRef<SoundSource>::play() const {
    Object* o = object();
    // engineOf() gives null for a null object, so testing e first also guards the read of
    // o->sound. Without an engine the request is dropped, not kept for later.
    if (Engine* e = engineOf(o); e && o->sound) e->audio().play(*o);
}

template <>
void CompRef<ParticleEffect>::play() const {
    Object* o = object();
    if (Engine* e = engineOf(o); e && o->particles) e->playParticles(*o);
}

template <>
void CompRef<SoundSource>::playOneShot(std::string_view clip) const {
    Object* o = object();
    // The view is copied into a string of its own, so clip need not be null-terminated.
    if (Engine* e = engineOf(o); e && o->sound) e->audio().playOneShot(*o, std::string(clip));
}

template <>
void CompRef<SoundSource>::stop() const {
    Object* o = object();
    if (Engine* e = engineOf(o); e && o->sound) e->audio().stop(*o);
}

template <>
void CompRef<SoundSource>::setEnabled(bool on) const {
    Object* o = object();
    if (Engine* e = engineOf(o); e && o->sound) e->audio().setEnabled(*o, on);
}

template <>
void CompRef<Animator>::setEnabled(bool on) const {
    if (Animator* a = get()) a->enabled = on;
}

template <>
void CompRef<Image>::setFill(float amount) const {
    if (Image* i = get()) i->setFill(amount);
}

}  // namespace frock
