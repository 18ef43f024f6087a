#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Context.h"
#include "platform/scene/Object.h"

// Small steps the activity scenes take over and over. Each does nothing for
// a missing object or an index outside its array, so a scene short of an
// object loses only that step.
namespace tools {

template <class T>
const T* at(const std::vector<T>& v, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= v.size()) return nullptr;
    return &v[static_cast<std::size_t>(i)];
}

template <class T>
frock::Object* objectAt(const std::vector<T>& v, int i) {
    const T* r = tools::at(v, i);
    if (!r) return nullptr;
    if constexpr (std::is_same_v<T, frock::ObjectRef>)
        return r->get();
    else
        return r->object();
}

// Colour alpha on the 0-255 scale: 255 shown, 0 transparent (still touchable
// by contacts, never by the finger).
void setAlpha(frock::Object* o, int alpha);
void setInteractable(const frock::ButtonRef& b, bool on);
void play(frock::Context& e, const frock::SoundRef& s);
void playEffect(frock::Context& e, const frock::EffectRef& fx);
// Takes away the object's first box (or circle) collider.
void removeCollider(frock::Object* o, frock::ShapeKind shape);

}  // namespace tools
