#include "scenes/machinerepair/ChangeGear.h"

#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"
#include "scenes/machinerepair/MachineRepairing.h"
#include "tools/Drag.h"

const frock::Registered ChangeGear::registration =
    frock::registerBehaviour<ChangeGear>("ChangeGear");

void ChangeGear::onContactBegin(const frock::Contact& c) {
    // A gear already in its slot has given up its Drag; touching the slot
    // again must not count a third repair (the machine starts only at 2).
    if (c.name != kSlot || !greenGear.has<Drag>()) return;
    newGearHand.remove();
    // Let go short of the slot or past it, the gear may be gliding home
    // across it: the slot keeps it.
    tweens().stop(greenGear, frock::TweenKind::Move);
    greenGear.setPosition(c.other.position());
    gearSound.play();
    greenGear.detach<Drag>();
    if (MachineRepairing* machine = game().behaviour<MachineRepairing>()) machine->repaired();
    gearBurst.play();
    switchHand.setAlpha(255);
}
