#include <string>

#include "platform/audio/Audio.h"
#include "platform/scene/CameraRef.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/World.h"

namespace frock {

namespace {
// The program an object's world runs in; none for a scene still being built
// on the loading worker.
SceneHost* hostOf(const Object* o) {
    return o ? o->world().host() : nullptr;
}
}  // namespace

Camera* CameraRef::get() const {
    Object* o = owner_.get();
    return o ? &o->world().camera() : nullptr;
}

void ObjectRef::setAlpha(int alpha) const {
    Object* o = get();
    if (!o) return;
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
    if (SceneHost* h = hostOf(o); h && o->sound) h->audio().play(*o);
}

template <>
void CompRef<ParticleEffect>::play() const {
    Object* o = object();
    if (SceneHost* h = hostOf(o); h && o->particles) h->playParticles(*o);
}

template <>
void CompRef<SoundSource>::playOneShot(std::string_view clip) const {
    Object* o = object();
    if (SceneHost* h = hostOf(o); h && o->sound) h->audio().playOneShot(*o, std::string(clip));
}

template <>
void CompRef<SoundSource>::stop() const {
    Object* o = object();
    if (SceneHost* h = hostOf(o); h && o->sound) h->audio().stop(*o);
}

template <>
void CompRef<SoundSource>::setEnabled(bool on) const {
    Object* o = object();
    if (SceneHost* h = hostOf(o); h && o->sound) h->audio().setEnabled(*o, on);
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
