/*
 * Stops the bags on contact by removing their gravity and freezing them, which ends the freedom
 * RegisterScene gave them for the belt ride.
 */
#include "scenes/counter/StopperCollision.h"

const frock::Registered StopperCollision::registration =
    frock::registerBehaviour<StopperCollision>("StopperCollision");

void StopperCollision::onContactBegin(const frock::Contact& contact) {
    frock::Object* bags = b.get();
    if (!bags || contact.name != bags->name() || !bags->body) return;
    bags->body->gravityScale = 0;
    bags->body->freezePosition = true;
    bags->body->freezeRotation = true;
}
