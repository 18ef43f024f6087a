#include "scenes/machinerepair/MachineRepairing.h"

#include "core/LoadingScene.h"
#include "platform/engine/Context.h"
#include "scenes/machinerepair/WrenchCollided.h"
#include "tools/Drag.h"
#include "tools/Steps.h"
#include "tools/handleRotation.h"

using frock::Object;
using frock::Vec3;

bool MachineRepairing::clockwise = false;
bool MachineRepairing::wdrag = false;
int MachineRepairing::fix = 0;

const frock::Registered MachineRepairing::registration =
    frock::registerBehaviour<MachineRepairing>("MachineRepairing")
        .op("UseWrench", &MachineRepairing::UseWrench)
        .op("UseSmoldering", &MachineRepairing::UseSmoldering)
        .op("ChangeWheel", &MachineRepairing::ChangeWheel)
        .op("StartMachine", &MachineRepairing::StartMachine)
        .op("OpenNextScene", &MachineRepairing::OpenNextScene)
        .routine("NextLevelOpen", &MachineRepairing::NextLevelOpen)
        .routine("Timer", &MachineRepairing::Timer)
        .stat("clockwise", &MachineRepairing::clockwise)
        .stat("wdrag", &MachineRepairing::wdrag)
        .stat("fix", &MachineRepairing::fix);

namespace {
// Where the wrench, the iron and the new gear wait to be picked up.
constexpr Vec3 kOrigin{0, 0, 0};
constexpr Vec3 kLidAway{-11, 0.12f, 0};
constexpr Vec3 kLidOn{0.02f, 0.12f, 0};
constexpr Vec3 kCrackedGearAway{6.25f, 0.1f, 0};
constexpr Vec3 kNewGearHint{1.99f, 0.1f, 0};
constexpr float kPointing = 0.8f;
// Where each hint points, by indicator index; the new gear's hint (6)
// starts later.
constexpr int kPointed[] = {0, 1, 2, 3, 4, 5, 7};
constexpr Vec3 kPointAt[] = {{-2.44f, 0.24f, 0}, {-2.42f, -2.71f, 0}, {3.39f, -2.8f, 0},
                             {3.6f, 0.24f, 0},   {-1.89f, -2.38f, 0}, {2.61f, -0.24f, 0},
                             {-2.14f, -0.55f, 0}};
}  // namespace

void MachineRepairing::bind(frock::Fields& f) {
    f("coverNuts", coverNuts);
    f("light", light);
    f("indicator", indicator);
    f("rotationArrow", rotationArrow);
    f("lid", lid);
    f("gear", gear);
    f("crackedGear", crackedGear);
    f("tool1", tool1);
    f("tool2", tool2);
    f("next", next);
    f("wrench", wrench);
    f("smolder", smolder);
    f("auds", auds);
    f("adsou", adsou);
    f("end", end);
    f("end1", end1);
    f("psy", psy);
    f("p", p);
}

void MachineRepairing::start() {
    frock::Context& e = game();
    e.camera().aspect = 1.5f;
    nr = 0;
    sw = 0;
    a = 0;
    fix = 0;
    wdrag = false;
    clockwise = true;
    for (std::size_t k = 0; k < std::size(kPointed); ++k)
        if (Object* ind = tools::objectAt(indicator, kPointed[k]))
            tweens().move(*ind, kPointAt[k], kPointing).loops(-1);
    for (const auto& r : rotationArrow) tools::setAlpha(r.get(), 0);
    nutColliders.clear();
    for (const auto& n : coverNuts) {
        frock::Collider c;
        c.size = {0.8f, 0.8f};
        if (Object* o = n.get())
            for (const auto& own : o->colliders)
                if (own->shape == frock::ShapeKind::Box) {
                    c = *own;
                    break;
                }
        nutColliders.push_back(c);
    }
}

void MachineRepairing::UseWrench() {
    for (int i = 0; i < 4; ++i) tools::setAlpha(tools::objectAt(indicator, i), 255);
    Object* w = tool1.get();
    if (w) w->setPosition(kOrigin);
    if (wdrag && w) {
        // One Drag at a time: a second one would keep the wrench following
        // the finger after a nut has taken the first away.
        if (!w->get<Drag>()) w->attach<Drag>();
        w->detach<handleRotation>();
    }
    tools::setAlpha(w, 255);
    tools::setAlpha(tool2.get(), 0);
}

void MachineRepairing::UseSmoldering() {
    if (Object* iron = tool2.get()) iron->setPosition(kOrigin);
    tools::setAlpha(tool1.get(), 0);
    tools::setAlpha(tool2.get(), 255);
}

void MachineRepairing::update() {
    if (handleRotation::count != 1) return;
    nutDone();
}

void MachineRepairing::nutDone() {
    frock::Context& e = game();
    const int n = WrenchCollided::nutno;
    Object* w = tool1.get();
    Object* nut = tools::objectAt(coverNuts, n);
    handleRotation::count = 0;
    if (w && !w->get<Drag>()) w->attach<Drag>();
    if (const frock::EffectRef* fx = tools::at(psy, n)) tools::playEffect(e, *fx);
    tools::removeCollider(nut, frock::ShapeKind::Box);
    if (w) {
        w->detach<handleRotation>();
        w->setRotation(0);
    }
    if (clockwise) tools::setAlpha(nut, 0);
    tools::setAlpha(tools::objectAt(rotationArrow, n), 0);
    if (clockwise) {
        if (++nr == 4) lidOff();
    } else if (++a == 4) {
        tools::setAlpha(w, 0);
        if (w) w->detach<Drag>();
        tools::setInteractable(wrench, false);
        tools::playEffect(e, p);
        tools::play(e, end);
        tools::play(e, end1);
        tools::setInteractable(next, true);
    }
}

void MachineRepairing::lidOff() {
    frock::Context& e = game();
    tools::play(e, adsou);
    if (Object* w = tool1.get()) w->setActive(false);
    tools::setInteractable(wrench, false);
    Object* l = lid.get();
    if (!l) return;
    tweens().move(*l, kLidAway, 1).onComplete([this] {
        tools::setAlpha(tools::objectAt(indicator, 4), 255);
        tools::setInteractable(smolder, true);
        clockwise = false;
    });
}

void MachineRepairing::ChangeWheel() {
    if (gearChanging) return;
    gearChanging = true;
    if (Object* ind = tools::objectAt(indicator, 5)) ind->remove();
    Object* old = crackedGear.get();
    if (!old) return;
    tweens().move(*old, kCrackedGearAway, 1).onComplete([this] {
        tools::setAlpha(gear.get(), 255);
        tools::setAlpha(tools::objectAt(indicator, 6), 255);
        startRoutine("Timer");
    });
}

frock::Routine MachineRepairing::Timer() {
    co_await frock::wait(0.5);
    if (Object* ind = tools::objectAt(indicator, 6))
        tweens().move(*ind, kNewGearHint, 1.5f).loops(-1);
}

void MachineRepairing::StartMachine() {
    frock::Context& e = game();
    if (sw == 0) {
        for (const auto& l : light) tools::setAlpha(l.get(), 0);
        sw = 1;
        return;
    }
    for (const auto& l : light) tools::setAlpha(l.get(), 255);
    sw = 0;
    if (fix != 2 || machineStarted) return;
    machineStarted = true;
    tools::play(e, auds);
    wdrag = false;
    if (Object* ind = tools::objectAt(indicator, 7)) ind->remove();
    if (Object* g = gear.get()) tweens().rotateBy(*g, 360, 1).loops(-1);
    tools::play(e, adsou);
    if (Object* l = lid.get()) tweens().move(*l, kLidOn, 2).onComplete([this] { lidBack(); });
}

void MachineRepairing::lidBack() {
    for (int i = 0; i < 4; ++i) {
        Object* ind = tools::objectAt(indicator, i);
        if (ind) ind->setActive(true);
        tools::setAlpha(ind, 255);
        // Mirrored, the arrow shows the way back on.
        if (Object* arrow = tools::objectAt(rotationArrow, i)) arrow->turnAboutVertical();
    }
    if (Object* w = tool1.get()) {
        w->setActive(true);
        w->setPosition(kOrigin);
    }
    tools::setInteractable(wrench, true);
    for (std::size_t i = 0; i < coverNuts.size(); ++i) {
        Object* nut = coverNuts[i].get();
        if (!nut) continue;
        tools::setAlpha(nut, 255);
        nut->addCollider(nutColliders[i]);
    }
}

frock::Routine MachineRepairing::NextLevelOpen() {
    co_await frock::wait(0.5);
    LoadingScene::LoadScene(4);
}
