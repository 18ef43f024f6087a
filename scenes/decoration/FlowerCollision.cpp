#include "scenes/decoration/FlowerCollision.h"

#include "platform/scene/Object.h"
#include "tools/FlowerDrag.h"

bool FlowerCollision::placing = false;

const frock::Registered FlowerCollision::registration =
    frock::registerBehaviour<FlowerCollision>("FlowerCollision")
        .stat("placing", &FlowerCollision::placing);

namespace {
bool placed() {
    return FlowerCollision::placing;
}
}  // namespace

// The flower's drag tool asks this scene through the condition. It stays
// installed after the scene; each start puts `placing` back to false.
void FlowerCollision::start() {
    placing = false;
    FlowerDrag::placing = &placed;
}

void FlowerCollision::onContactBegin(const frock::Contact& c) {
    const frock::Object* target = game.get();
    if (target && c.name == target->name()) placing = true;
}
