#include "scenes/dotgame/MiniGameDot.h"

#include "platform/engine/Context.h"
#include "platform/scene/Object.h"
#include "scenes/dotgame/OpenLevelToNext.h"

int MiniGameDot::stcounter = 0;

const frock::Registered MiniGameDot::registration =
    frock::registerBehaviour<MiniGameDot>("MiniGameDot").stat("stcounter", &MiniGameDot::stcounter);

void MiniGameDot::onContactBegin(const frock::Contact& c) {
    if (c.tag != "Dot") return;
    frock::Object* dot = c.other.get();
    if (!dot) return;
    if (dot->sprite && whiteDot) dot->sprite->picture = whiteDot;
    // Without its circle the dot begins no other contact, so it counts once
    // however often the tracer passes it; a dot that has lost its circle
    // already (a second notice in the same frame) is not counted again.
    for (const auto& shape : dot->colliders)
        if (shape->shape == frock::ShapeKind::Circle) {
            dot->removeCollider(shape.get());
            stcounter += 1;
            if (OpenLevelToNext* level = game().behaviour<OpenLevelToNext>()) level->dotTouched();
            return;
        }
}
