/*
 * Keeps one flag, set when the flower meets `stayArea` and cleared when a contact ends, and lets
 * FlowerDrag read it.
 */
#include "scenes/decoration/FlowerCollision.h"

#include "platform/scene/Object.h"
#include "tools/FlowerDrag.h"

bool FlowerCollision::placing = false;

const frock::Registered FlowerCollision::registration =
    frock::registerBehaviour<FlowerCollision>("FlowerCollision")
        .stat("placing", &FlowerCollision::placing);

// The flower's own drag tool asks this at each release.
void FlowerCollision::start() {
    placing = false;
    // The function reads the static flag when called, so the drag gets its value at that moment,
    // not the one at start.
    if (FlowerDrag* drag = object().get<FlowerDrag>()) drag->placing = [] { return placing; };
}

void FlowerCollision::onContactBegin(const frock::Contact& c) {
    const frock::Object* target = stayArea.get();
    if (target && c.name == target->name()) placing = true;
}
