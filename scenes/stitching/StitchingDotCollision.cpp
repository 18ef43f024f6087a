#include "scenes/stitching/StitchingDotCollision.h"

#include "platform/engine/Context.h"
#include "platform/scene/Object.h"
#include "scenes/stitching/StitchingFrock.h"

int StitchingDotCollision::scounter = 0;

const frock::Registered StitchingDotCollision::registration =
    frock::registerBehaviour<StitchingDotCollision>("StitchingDotCollision")
        .stat("scounter", &StitchingDotCollision::scounter);

void StitchingDotCollision::onContactBegin(const frock::Contact& c) {
    if (c.tag != "Dot") return;
    frock::Object* dot = c.other.get();
    // A dot whose circle has gone is already a stitch: a second contact
    // begun in the same step (the needle swept over it twice) is no stitch.
    frock::Collider* circle = nullptr;
    if (dot)
        for (const auto& own : dot->colliders)
            if (own->shape == frock::ShapeKind::Circle) circle = own.get();
    if (!circle) return;
    if (const frock::SpriteRef sprite(c.other); sprite && stitchPicture)
        sprite->picture = stitchPicture;
    dot->removeCollider(circle);
    scounter += 1;
    if (StitchingFrock* sewing = game().behaviour<StitchingFrock>()) sewing->dotStitched();
}
