#include "scenes/counter/StopperCollision.h"

const frock::Registered StopperCollision::registration =
    frock::registerBehaviour<StopperCollision>("StopperCollision");

void StopperCollision::onContactBegin(const frock::Contact& contact) {
    frock::Object* o = bags.get();
    if (!o || contact.name != o->name() || !o->body) return;
    o->body->gravityScale = 0;
    o->body->freezePosition = true;
    o->body->freezeRotation = true;
}
