#pragma once

#include "platform/scene/Object.h"

// The object's first collider of that shape, or null (a missing object, or
// one whose collider has been taken away).
inline frock::Collider* shapeOf(const frock::ObjectRef& ref, frock::ShapeKind shape) {
    frock::Object* o = ref.get();
    if (!o) return nullptr;
    for (const auto& c : o->colliders)
        if (c->shape == shape) return c.get();
    return nullptr;
}

// Takes that collider away for the rest of the scene, so a target done is
// never counted again; nothing when there is none.
inline void removeShape(const frock::ObjectRef& ref, frock::ShapeKind shape) {
    if (frock::Collider* c = shapeOf(ref, shape)) ref->removeCollider(c);
}
