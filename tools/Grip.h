#pragma once

#include <string_view>

#include "platform/engine/Math.h"
#include "platform/scene/Behaviour.h"

// The steps every drag tool shares. Each tool is a class of its own; these
// keep the arithmetic of following the finger in one place.
namespace tools {

// Where the finger is, as a world point at depth 0 (the cameras are
// orthographic, so the depth changes nothing but z).
frock::Vec3 fingerInWorld(frock::Context& e);

// The gripped point of a tool: taken at a press, kept while dragging, so the
// part of the sprite under the finger stays under it.
struct Grip {
    frock::Vec3 offset;

    // Press: the object's position minus the finger's world point.
    void take(const frock::Behaviour& b);
    // Where the object would go for the finger now (the finger plus offset).
    frock::Vec3 target(const frock::Behaviour& b) const;
    // Drag step: puts the object there, always at z = 0.
    void follow(const frock::Behaviour& b) const;
};

// Release: the cursor comes back and the tool glides to its home point over
// 0.5 s. Nothing cancels the glide, not even the tool going away.
void glideHome(const frock::Behaviour& b, frock::Vec3 home);
void showCursor(const frock::Behaviour& b);

// Shows or hides the active hint indicator of that name; nothing if there
// is none (its scene hid or removed it).
void setHint(frock::Context& e, std::string_view name, bool shown);

// Switches a sound source on or off; nothing for an object without one.
void switchSound(frock::Context& e, frock::Object* o, bool on);
// The scissors' own sound source and animation player together.
void switchOwnSoundAndAnimation(const frock::Behaviour& b, bool on);

}  // namespace tools
