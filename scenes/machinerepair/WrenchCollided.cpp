#include "scenes/machinerepair/WrenchCollided.h"

#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"
#include "scenes/machinerepair/MachineRepairing.h"
#include "tools/Drag.h"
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
    // Only a wrench in the hand goes onto a nut; one already sitting on a
    // nut is not pulled onto another.
    if (n < 0 || !wrench.has<Drag>()) return;
    wrench.detach<Drag>();
    frock::at(nutHands, n).hide();
    frock::at(turnArrows, n).setAlpha(255);
    if (MachineRepairing* machine = game().behaviour<MachineRepairing>()) machine->wrenchOnNut();
    // A wrench let go elsewhere may be gliding home across this nut: the
    // nut keeps it.
    tweens().stop(wrench, frock::TweenKind::Move);
    wrench.setPosition(c.other.position());
    startRoutine(&WrenchCollided::wRotation);
    nutno = n;
}

frock::Routine WrenchCollided::wRotation() {
    co_await frock::wait(0.5);
    // The wrench button may have taken the wrench off the nut meanwhile: a
    // handle then would turn a wrench that is not on any nut.
    if (wrench.has<Drag>() || wrench.has<handleRotation>()) co_return;
    // The nuts come off clockwise and go back on the other way; the machine
    // turns from one to the other only while no nut is being turned.
    handleRotation* handle = wrench.attach<handleRotation>();
    if (!handle) co_return;
    handle->clockwise = MachineRepairing::clockwise;
    const frock::BehaviourRef<MachineRepairing> machine(game().behaviour<MachineRepairing>());
    handle->turned = [machine] {
        if (MachineRepairing* m = machine.get()) m->nutTurned();
    };
}
