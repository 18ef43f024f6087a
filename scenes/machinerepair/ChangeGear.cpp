#include "scenes/machinerepair/ChangeGear.h"

#include "platform/engine/Context.h"
#include "scenes/machinerepair/MachineRepairing.h"
#include "tools/Drag.h"
#include "tools/Steps.h"

const frock::Registered ChangeGear::registration =
    frock::registerBehaviour<ChangeGear>("ChangeGear");

void ChangeGear::onContactBegin(const frock::Contact& c) {
    if (c.name != "BoxCollider") return;
    frock::Object* g = greenGear.get();
    // A gear already in its slot has given up its Drag; touching the slot
    // again must not count a third repair (the machine starts only at 2).
    if (!g || !g->get<Drag>()) return;
    frock::Context& e = game();
    if (frock::Object* hint = ind6.get()) hint->remove();
    if (frock::Object* slot = c.other.get()) g->setPosition(slot->position());
    tools::play(e, ad);
    g->detach<Drag>();
    MachineRepairing::fix += 1;
    tools::playEffect(e, pars);
    tools::setAlpha(ind7.get(), 255);
}
