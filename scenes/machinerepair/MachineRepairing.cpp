#include "scenes/machinerepair/MachineRepairing.h"

#include "core/LoadingScene.h"
#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"
#include "scenes/machinerepair/Colliders.h"
#include "scenes/machinerepair/WrenchCollided.h"
#include "tools/Drag.h"
#include "tools/PointingMotion.h"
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
// Where each hint points, by indicator index; the new gear's hint (6)
// starts later, and glides slower.
constexpr tools::HandPointing kPointing[] = {{0, {-2.44f, 0.24f, 0}},  {1, {-2.44f, -2.4f, 0}},
                                             {2, {3.6f, -2.4f, 0}},    {3, {3.6f, 0.24f, 0}},
                                             {4, {-1.89f, -2.38f, 0}}, {5, {2.61f, -0.24f, 0}},
                                             {7, {-2.14f, -0.55f, 0}}};
constexpr tools::HandPointing kNewGearPointing[] = {{6, kNewGearHint}};
constexpr float kNewGearPointingSeconds = 1.5f;
// The hands over the buttons, which move by themselves: nothing here is
// text, so every button a step waits for has one.
constexpr int kSolderHint = 4;
constexpr int kWrenchButtonHint = 8;
constexpr int kSolderButtonHint = 9;
constexpr int kNextButtonHint = 10;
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
    f("brokenGear", brokenGear);
    f("auds", auds);
    f("adsou", adsou);
    f("end", end);
    f("end1", end1);
    f("psy", psy);
    f("p", p);
}

void MachineRepairing::start() {
    nutTurned_ = false;
    nr = 0;
    sw = 0;
    a = 0;
    fix = 0;
    wdrag = false;
    clockwise = true;
    tools::keepPointing(tweens(), indicator, kPointing);
    for (const auto& r : rotationArrow) r.setAlpha(0);
    frock::at(indicator, kWrenchButtonHint).setAlpha(255);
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
    frock::at(indicator, kWrenchButtonHint).setAlpha(0);
    for (int i = 0; i < 4; ++i) frock::at(indicator, i).setAlpha(255);
    tool1.setPosition(kOrigin);
    // Straight, as a done nut leaves it: every nut starts from the same
    // look, the handle resting left of it.
    tool1.setRotation(0);
    if (wdrag) {
        // One Drag at a time: a second one would keep the wrench following
        // the finger after a nut has taken the first away.
        if (!tool1.has<Drag>()) tool1.attach<Drag>();
        tool1.detach<handleRotation>();
    }
    tool1.setAlpha(255);
    tool2.setAlpha(0);
}

void MachineRepairing::UseSmoldering() {
    // The crack's hand waits for the iron: shown with the button's, two
    // hands would leave a child not knowing which comes first.
    frock::at(indicator, kSolderButtonHint).setAlpha(0);
    frock::at(indicator, kSolderHint).setAlpha(255);
    tool2.setPosition(kOrigin);
    tool1.setAlpha(0);
    tool2.setAlpha(255);
}

void MachineRepairing::update() {
    if (!nutTurned_) return;
    nutTurned_ = false;
    nutDone();
}

void MachineRepairing::nutDone() {
    const int n = WrenchCollided::nutno;
    const frock::ObjectRef nut = frock::at(coverNuts, n);
    handleRotation::count = 0;
    if (!tool1.has<Drag>()) tool1.attach<Drag>();
    frock::at(psy, n).play();
    removeCollider(nut, frock::ShapeKind::Box);
    tool1.detach<handleRotation>();
    tool1.setRotation(0);
    if (clockwise) nut.setAlpha(0);
    frock::at(rotationArrow, n).setAlpha(0);
    if (clockwise) {
        if (++nr == 4) lidOff();
    } else if (++a == 4) {
        tool1.setAlpha(0);
        tool1.detach<Drag>();
        wrench.setInteractable(false);
        p.play();
        end.play();
        end1.play();
        next.setInteractable(true);
        frock::at(indicator, kNextButtonHint).setAlpha(255);
    }
}

void MachineRepairing::lidOff() {
    adsou.play();
    tool1.hide();
    wrench.setInteractable(false);
    tweens().move(lid, kLidAway, kLidAwaySeconds).onComplete([this] {
        frock::at(indicator, kSolderButtonHint).setAlpha(255);
        smolder.setInteractable(true);
        clockwise = false;
    });
}

void MachineRepairing::ChangeWheel() {
    if (gearChanging) return;
    gearChanging = true;
    frock::at(indicator, 5).remove();
    // The button lay over the cracked gear; it goes with it, so that it
    // never stands in the way of the wrench on the nut beside it.
    brokenGear.hide();
    tweens().move(crackedGear, kCrackedGearAway, kGearSwapSeconds).onComplete([this] {
        gear.setAlpha(255);
        frock::at(indicator, 6).setAlpha(255);
        startRoutine(&MachineRepairing::Timer);
    });
}

frock::Routine MachineRepairing::Timer() {
    co_await frock::wait(0.5);
    tools::keepPointing(tweens(), indicator, kNewGearPointing, kNewGearPointingSeconds);
}

void MachineRepairing::StartMachine() {
    // With both repairs done, the press the switch's hand asks for starts
    // the machine, whichever way the lamps were left.
    const bool starting = fix == 2 && !machineStarted;
    if (sw == 0 && !starting) {
        for (const auto& l : light) l.setAlpha(0);
        sw = 1;
        return;
    }
    for (const auto& l : light) l.setAlpha(255);
    sw = 0;
    if (!starting) return;
    machineStarted = true;
    auds.play();
    wdrag = false;
    frock::at(indicator, 7).remove();
    tweens().rotateBy(gear, 360, 1).loops(-1);
    adsou.play();
    tweens().move(lid, kLidOn, kLidOnSeconds).onComplete([this] { lidBack(); });
}

void MachineRepairing::lidBack() {
    // The wrench is still out of sight, as the iron left it: first its
    // button, whose press shows the nuts' hands, as at the start.
    frock::at(indicator, kWrenchButtonHint).setAlpha(255);
    for (int i = 0; i < 4; ++i) {
        const frock::ObjectRef ind = frock::at(indicator, i);
        ind.show();
        ind.setAlpha(0);
        // Mirrored, the arrow shows the way back on.
        if (Object* arrow = frock::at(rotationArrow, i).get()) arrow->turnAboutVertical();
    }
    tool1.show();
    tool1.setPosition(kOrigin);
    wrench.setInteractable(true);
    for (std::size_t i = 0; i < coverNuts.size(); ++i) {
        Object* nut = coverNuts[i].get();
        if (!nut) continue;
        coverNuts[i].setAlpha(255);
        nut->addCollider(nutColliders[i]);
    }
}

void MachineRepairing::OpenNextScene() {
    frock::at(indicator, kNextButtonHint).setAlpha(0);
    startRoutine(&MachineRepairing::NextLevelOpen);
}

frock::Routine MachineRepairing::NextLevelOpen() {
    return LoadingScene::LoadSceneAfterPause(Scene::DotGame);
}
