#include "scenes/machinerepair/MiniGamePlay.h"

#include <cstdio>

#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"
#include "scenes/machinerepair/MachineRepairing.h"
#include "tools/Drag.h"

using frock::Vec2;
using frock::driver::scriptNumber;

namespace {

// Put the wrench on nut n (0 to 3) and turn it almost a full turn, the
// finger on the handle where it rests, straight left of the nut.
std::string turnNut(int n, bool clockwise) {
    const std::string nut = "ln" + std::to_string(n + 1);
    std::string s = "press Wrench\ndrag " + nut + " 0.5\nrelease\nwait 0.7\n";
    s += clockwise ? "press Wrench -0.9 0\norbit Wrench -350 1.5\n"
                   : "press Wrench -0.9 0\norbit Wrench 350 1.5\n";
    s += "release\nwait 0.3\n";
    return s;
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
    return p;
}

std::string miniGamePlay(const MiniGameProgress& done) {
    const bool fresh = !done.nutOff[0] && !done.nutOff[1] && !done.nutOff[2] && !done.nutOff[3];
    // A scene just opened is still fading in; one played a while may have
    // a tool gliding home.
    std::string s = fresh ? "wait 1.3\n" : "wait 0.6\n";
    auto turnAll = [&](const std::array<bool, 4>& finished, bool clockwise) {
        if (finished == std::array<bool, 4>{true, true, true, true}) return;
        // The wrench button takes the wrench off any nut and back to hand.
        s += "tap BtnWrench\nwait 0.3\n";
        for (int n = 0; n < 4; ++n) {
            if (finished[static_cast<std::size_t>(n)]) continue;
            s += turnNut(n, clockwise);
        }
    };
    if (!done.lidAway) {
        turnAll(done.nutOff, true);
        s += "wait 1.2\n";  // the lid slides away
    }
    if (!done.soldered) {
        s += "tap BtnSolder\nwait 0.3\n";
        // The iron's tip is 0.8 left of its middle; the crack lies at (-1.75, -1.95).
        s += "press SolderingIron\ndrag -0.95 -1.95 0.6\nrelease\nwait 1.8\n";
    }
    // The gear-change button lies over the cracked gear, and goes with it.
    if (!done.gearChanged)
        s += "tap BtnGear\nwait 1.8\n";
    else if (!done.gearShown)
        s += "wait 1.2\n";
    if (!done.gearFitted) {
        const Vec2 g = done.gearChanged ? done.gearGrip : Vec2{};
        // Into its slot, "BoxCollider", at (2, 0.1).
        s += "press NewGear " + scriptNumber(g.x) + " " + scriptNumber(g.y) + "\ndrag " +
             scriptNumber(2 + g.x) + " " + scriptNumber(0.1f + g.y) + " 0.6\n";
        s += "release\nwait 0.5\n";
    }
    if (!done.machineStarted) s += "tap Switch\n";
    if (!done.lidBack) s += "wait 2.3\n";  // the lid closes
    turnAll(done.nutBack, false);
    s += "wait 0.5\ntap BtnNext\n";
    return s;
}

namespace {
const frock::driver::PlayerRegistration player{
    "7.MiniGame", frock::driver::playOn(miniGameProgress, miniGamePlay)};
}  // namespace
