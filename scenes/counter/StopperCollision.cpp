/*
 * Freezes the body of `bags` when a contact carries its name; with `bags` unset or another name,
 * nothing happens.
 */
#include "scenes/counter/StopperCollision.h"

const frock::Registered StopperCollision::registration =
    frock::registerBehaviour<StopperCollision>("StopperCollision");

void StopperCollision::onContactBegin(const frock::Contact& contact) {
    const frock::Object* o = bags.get();
    if (!o || contact.name != o->name()) return;
    frock::BodyRef(bags).freeze();
}
