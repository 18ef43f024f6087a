#include "scenes/machinerepair/SmolderingCollided.h"

#include "platform/engine/Context.h"
#include "scenes/machinerepair/MachineRepairing.h"
#include "tools/Steps.h"

const frock::Registered SmolderingCollided::registration =
    frock::registerBehaviour<SmolderingCollided>("SmolderingCollided")
        .routine("Solder", &SmolderingCollided::Solder);

void SmolderingCollided::onContactBegin(const frock::Contact& c) {
    frock::Object* target = crack.get();
    if (!target || c.name != target->name()) return;
    frock::Context& e = game();
    if (frock::Object* hint = ind1.get()) hint->remove();
    tools::setAlpha(ind2.get(), 255);
    frock::Object* other = c.other.get();
    tools::setAlpha(other, 0);
    tools::removeCollider(other, frock::ShapeKind::Circle);
    tools::play(e, adsu);
    MachineRepairing::fix += 1;
    tools::setInteractable(brokenGear, true);
    tools::setInteractable(bsmo, false);
    startRoutine("Solder");
    tools::playEffect(e, pas);
}

frock::Routine SmolderingCollided::Solder() {
    co_await frock::wait(1.5);
    if (frock::Object* o = smo.get()) o->setActive(false);
    if (frock::Object* o = nw.get()) o->setActive(true);
}
