/*
 * Copies the parent's sprite alpha to its own sprite at each update, or does nothing if either is
 * missing.
 */
#include "scenes/machinerepair/SameAlphaAsParent.h"

const frock::Registered SameAlphaAsParent::registration =
    frock::registerBehaviour<SameAlphaAsParent>("SameAlphaAsParent");

void SameAlphaAsParent::update() {
    frock::Object* parent = object().parent();
    if (!parent || !parent->sprite || !object().sprite) return;
    object().sprite->colour.a = parent->sprite->colour.a;
}
