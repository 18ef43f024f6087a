#include "scenes/machinerepair/MiniGamePlay.h"

#include "core/PlayPace.h"
#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"
#include "scenes/machinerepair/ChangeGear.h"
#include "scenes/machinerepair/MachineRepairing.h"
#include "scenes/machinerepair/SmolderingCollided.h"
#include "tools/Drag.h"

using frock::Vec2;
using frock::driver::Plan;

namespace {
// The finger takes the wrench by its handle, this far left of its head.
constexpr Vec2 kHandle{-0.9f, 0};
// What the scene does takes its own time; the player gives it that and a
// moment more to see that it is done.

// Put the wrench on nut n (0 to 3) and turn it almost a full turn, the
// finger on the handle where it rests, straight left of the nut.
void turnNut(Plan& p, int n, bool clockwise) {
    p.press("Wrench").dragOnto("ln" + std::to_string(n + 1), 0.5).release().wait(0.7);
    p.press("Wrench", kHandle).orbit("Wrench", clockwise ? -350 : 350, 1.5).release().wait(0.3);
}

const frock::Object* findAny(frock::Engine& e, const std::string& name) {
    const frock::Object* found = nullptr;
    e.world().forEach([&](const frock::Object& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

bool usable(frock::Engine& e, const char* button) {
    const frock::Object* o = e.world().find(button);
    return o && o->button && o->button->interactable;
}

bool hasBox(const frock::Object* o) {
    if (!o) return false;
    for (const auto& c : o->colliders)
        if (c->shape == frock::ShapeKind::Box) return true;
    return false;
}
}  // namespace

MiniGameProgress miniGameProgress(frock::Engine& e) {
    MiniGameProgress p;
    const frock::Object* workshop = findAny(e, "Workshop");
    const MachineRepairing* m = workshop ? workshop->get<MachineRepairing>() : nullptr;
    if (!m) return p;
    // Taking off, a nut done loses its collider; the lid's return gives
    // every nut one again, and putting back takes it once more.
    for (int n = 0; n < 4; ++n) {
        const bool free = !hasBox(findAny(e, "ln" + std::to_string(n + 1)));
        p.nutOff[static_cast<std::size_t>(n)] = m->nutsOff() == 4 || free;
    }
    const frock::Object* crack = findAny(e, "Crack");
    p.soldered = crack && crack->colliders.empty();
    p.lidAway = m->nutsOff() == 4 && (usable(e, "BtnSolder") || p.soldered);
    p.gearChanged = m->gearChanged();
    const frock::Object* gear = findAny(e, "NewGear");
    p.gearFitted = gear && !gear->get<Drag>();
    p.gearShown = gear && gear->sprite && gear->sprite->colour.a > 0;
    p.machineStarted = m->machineRunning();
    p.lidBack = p.machineStarted && (usable(e, "BtnWrench") || m->nutsBack() == 4);
    if (p.lidBack)
        for (int n = 0; n < 4; ++n)
            p.nutBack[static_cast<std::size_t>(n)] =
                m->nutsBack() == 4 || !hasBox(findAny(e, "ln" + std::to_string(n + 1)));
    if (gear) p.gearGrip = frock::driver::gripOffset(e, *gear).value_or(Vec2{});
    if (crack) p.crackAt = crack->position().xy();
    if (const frock::Object* slot = findAny(e, ChangeGear::kSlot)) p.slotAt = slot->position().xy();
    if (const frock::Object* iron = findAny(e, "SolderingIron"))
        for (const auto& c : iron->colliders)
            if (c->shape == frock::ShapeKind::Circle) p.ironTip = c->offset;
    return p;
}

Plan miniGamePlay(const MiniGameProgress& done) {
    Plan p;
    const bool fresh = !done.nutOff[0] && !done.nutOff[1] && !done.nutOff[2] && !done.nutOff[3];
    // A scene just opened is still fading in; one played a while may have
    // a tool gliding home.
    p.wait(fresh ? PlayPace::kFadeIn : PlayPace::kGlideHome);
    auto turnAll = [&](const std::array<bool, 4>& finished, bool clockwise) {
        if (finished == std::array<bool, 4>{true, true, true, true}) return;
        // The wrench button takes the wrench off any nut and back to hand.
        p.tap("BtnWrench").wait(0.3);
        for (int n = 0; n < 4; ++n)
            if (!finished[static_cast<std::size_t>(n)]) turnNut(p, n, clockwise);
    };
    if (!done.lidAway) {
        turnAll(done.nutOff, true);
        p.wait(MachineRepairing::kLidAwaySeconds + 0.2);
    }
    if (!done.soldered) {
        p.tap("BtnSolder").wait(0.3);
        p.press("SolderingIron")
            .dragTo(done.crackAt - done.ironTip, 0.6)
            .release()
            .wait(SmolderingCollided::kSetSeconds + 0.3);
    }
    // The gear-change button lies over the cracked gear, and goes with it;
    // the new gear shows once the cracked one has slid away.
    if (!done.gearChanged)
        p.tap("BtnGear").wait(MachineRepairing::kGearSwapSeconds + 0.8);
    else if (!done.gearShown)
        p.wait(MachineRepairing::kGearSwapSeconds + 0.2);
    if (!done.gearFitted) {
        const Vec2 g = done.gearChanged ? done.gearGrip : Vec2{};
        p.press("NewGear", g).dragTo(done.slotAt + g, 0.6).release().wait(0.5);
    }
    if (!done.machineStarted) p.tap("Switch");
    if (!done.lidBack) p.wait(MachineRepairing::kLidOnSeconds + 0.3);
    turnAll(done.nutBack, false);
    p.wait(0.5).tap("BtnNext");
    return p;
}

namespace {
const frock::driver::PlayerRegistration player{
    "7.MiniGame", frock::driver::playOn(miniGameProgress, miniGamePlay)};
}  // namespace
