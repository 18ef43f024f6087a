#include "scenes/machinerepair/SmolderingCollided.h"

#include "platform/engine/Context.h"
#include "scenes/machinerepair/Colliders.h"
#include "scenes/machinerepair/MachineRepairing.h"

const frock::Registered SmolderingCollided::registration =
    frock::registerBehaviour<SmolderingCollided>("SmolderingCollided")
        .routine("Solder", &SmolderingCollided::Solder);

void SmolderingCollided::onContactBegin(const frock::Contact& c) {
    if (!crack || c.name != crack->name()) return;
    solderHand.remove();
    gearChangeHand.setAlpha(255);
    c.other.setAlpha(0);
    removeCollider(c.other, frock::ShapeKind::Circle);
    sizzle.play();
    if (MachineRepairing* machine = game().behaviour<MachineRepairing>()) machine->repaired();
    // The gear-change button lies over the cracked gear, where its hint
    // points; it is there only while it has something to do.
    gearButton.show();
    gearButton.setInteractable(true);
    solderButton.setInteractable(false);
    startRoutine(&SmolderingCollided::Solder);
    sparks.play();
}

frock::Routine SmolderingCollided::Solder() {
    co_await frock::wait(kSetSeconds);
    solderingIron.hide();
    crackFixed.show();
}
