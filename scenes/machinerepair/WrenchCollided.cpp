#include "scenes/machinerepair/WrenchCollided.h"

#include "platform/engine/Context.h"
#include "scenes/machinerepair/MachineRepairing.h"
#include "tools/Drag.h"
#include "tools/Steps.h"
#include "tools/handleRotation.h"

int WrenchCollided::nutno = 0;

const frock::Registered WrenchCollided::registration =
    frock::registerBehaviour<WrenchCollided>("WrenchCollided")
        .routine("wRotation", &WrenchCollided::wRotation)
        .stat("nutno", &WrenchCollided::nutno);

int WrenchCollided::nutNumber(const std::string& name) {
    if (name.size() == 3 && name.compare(0, 2, "ln") == 0 && name[2] >= '1' && name[2] <= '4')
        return name[2] - '1';
    return -1;
}

void WrenchCollided::onContactBegin(const frock::Contact& c) {
    const int n = nutNumber(c.name);
    if (n < 0) return;
    frock::Object* w = wObject.get();
    // Only a wrench in the hand goes onto a nut; one already sitting on a
    // nut is not pulled onto another.
    if (!w || !w->get<Drag>()) return;
    w->detach<Drag>();
    if (frock::Object* hint = tools::objectAt(ind, n)) hint->setActive(false);
    tools::setAlpha(tools::objectAt(rot, n), 255);
    MachineRepairing::wdrag = true;
    if (frock::Object* nut = c.other.get()) w->setPosition(nut->position());
    startRoutine("wRotation");
    nutno = n;
}

frock::Routine WrenchCollided::wRotation() {
    co_await frock::wait(0.5);
    frock::Object* w = wObject.get();
    // The wrench button may have taken the wrench off the nut meanwhile: a
    // handle then would turn a wrench that is not on any nut.
    if (w && !w->get<Drag>() && !w->get<handleRotation>()) w->attach<handleRotation>();
}
