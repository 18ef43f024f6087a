#pragma once

#include "platform/scene/Object.h"

// Takes away the object's first collider of that shape; nothing for a
// missing object or one without such a collider, so a nut done or a crack
// mended is never counted twice.
inline void removeCollider(const frock::ObjectRef& ref, frock::ShapeKind shape) {
    frock::Object* o = ref.get();
    if (!o) return;
    for (const auto& c : o->colliders)
        if (c->shape == shape) {
            o->removeCollider(c.get());
            return;
        }
}
