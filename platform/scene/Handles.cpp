/*
 * Carries each verb called on a handle to the object or component behind it, looking the object up
 * afresh on each call. A verb that finds nothing changes nothing and tells EmptyHandleWatch, while
 * the plain queries stay silent. Sound and particle verbs also need the world's host, so without
 * one they pass with no effect and no notice.
 */
#include <string>

#include "platform/audio/Audio.h"
#include "platform/scene/CameraRef.h"
#include "platform/scene/EmptyHandles.h"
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

// The handle's component, or null, with the verb told to the watch.
template <class T>
T* componentFor(const ObjectRef& handle, const char* verb) {
    Object* o = handle.get();
    T* c = o ? o->component<T>() : nullptr;
    // The address reported is the handle's own, so handles travel by reference down to here; a
    // copy would no longer point at the behaviour's field.
    if (!c) EmptyHandleWatch::landed(&handle, verb);
    return c;
}

Object* objectFor(const ObjectRef& handle, const char* verb) {
    Object* o = handle.get();
    if (!o) EmptyHandleWatch::landed(&handle, verb);
    return o;
}
}  // namespace

Camera* CameraRef::get() const {
    Object* o = owner_.get();
    return o ? &o->world().camera() : nullptr;
}

void CameraRef::setSize(float size) const {
    Camera* camera = get();
    if (!camera) EmptyHandleWatch::landed(this, "setSize");
    // pixelsPerUnit() divides by twice this size, and the test turns away NaN as well as 0.
    if (camera && size > 0) camera->size = size;
}

void ObjectRef::setAlpha(int alpha) const {
    Object* o = objectFor(*this, "setAlpha");
    if (!o) return;
    // Alpha is set on whichever of the three the object has; its children keep theirs.
    if (o->sprite) o->sprite->colour.a = alpha;
    if (o->image) o->image->colour.a = alpha;
    if (o->text) o->text->colour.a = alpha;
}

void ObjectRef::setActive(bool on) const {
    if (Object* o = objectFor(*this, on ? "show" : "hide")) o->setActive(on);
}

void ObjectRef::remove() const {
    if (Object* o = objectFor(*this, "remove")) o->remove();
}

Vec3 ObjectRef::position() const {
    Object* o = get();
    // The result alone cannot tell an empty handle from an object at the origin.
    return o ? o->position() : Vec3{};
}

void ObjectRef::setPosition(Vec3 world) const {
    if (Object* o = objectFor(*this, "setPosition")) o->setPosition(world);
}

void ObjectRef::setRotation(float worldDegrees) const {
    if (Object* o = objectFor(*this, "setRotation")) o->setRotation(worldDegrees);
}

namespace verbs {

void setInteractable(const ObjectRef& o, bool on) {
    if (Button* b = componentFor<Button>(o, "setInteractable")) b->interactable = on;
}

bool interactable(const ObjectRef& o) {
    const Object* obj = o.get();
    return obj && obj->button && obj->button->interactable;
}

void playSound(const ObjectRef& o) {
    // Passing this check proves the object exists, so o.get() can be dereferenced below.
    if (!componentFor<SoundSource>(o, "play")) return;
    if (SceneHost* h = hostOf(o.get())) h->audio().play(*o.get());
}

void playParticles(const ObjectRef& o) {
    if (!componentFor<ParticleEffect>(o, "play")) return;
    if (SceneHost* h = hostOf(o.get())) h->playParticles(*o.get());
}

void playOneShot(const ObjectRef& o, std::string_view clip) {
    if (!componentFor<SoundSource>(o, "playOneShot")) return;
    if (SceneHost* h = hostOf(o.get())) h->audio().playOneShot(*o.get(), std::string(clip));
}

void stopSound(const ObjectRef& o) {
    if (!componentFor<SoundSource>(o, "stop")) return;
    if (SceneHost* h = hostOf(o.get())) h->audio().stop(*o.get());
}

void enableSound(const ObjectRef& o, bool on) {
    if (!componentFor<SoundSource>(o, "setEnabled")) return;
    if (SceneHost* h = hostOf(o.get())) h->audio().setEnabled(*o.get(), on);
}

void enableAnimator(const ObjectRef& o, bool on) {
    if (Animator* a = componentFor<Animator>(o, "setEnabled")) a->enabled = on;
}

void setFill(const ObjectRef& o, float amount) {
    if (Image* i = componentFor<Image>(o, "setFill")) i->setFill(amount);
}

void freezeBody(const ObjectRef& o, bool on) {
    // Only the position is held or let go; freezeRotation is left as it was.
    if (Body* b = componentFor<Body>(o, on ? "freeze" : "free")) b->freezePosition = on;
}

void setVelocity(const ObjectRef& o, Vec2 v) {
    // A second call before the next physics step replaces the first request.
    if (Body* b = componentFor<Body>(o, "setVelocity")) b->setVelocity(v);
}

void driveSurface(const ObjectRef& o, bool on) {
    Object* obj = o.get();
    if (!componentFor<Collider>(o, "driveSurface")) return;
    // The return above also covers a null obj. Each collider with a surfaceSpeed is switched, and
    // the others are skipped.
    for (const auto& c : obj->colliders)
        if (c->surfaceSpeed) c->surfaceDriveOn = on;
}

}  // namespace verbs

}  // namespace frock
