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
    f("light", lamps);
    f("indicator", hands);
    f("rotationArrow", turnArrows);
    f("lid", lid);
    f("gear", newGear);
    f("crackedGear", crackedGear);
    f("tool1", wrenchTool);
    f("tool2", solderingIron);
    f("next", nextButton);
    f("wrench", wrenchButton);
    f("smolder", solderButton);
    f("brokenGear", gearButton);
    f("auds", machineSound);
    f("adsou", lidSound);
    f("end", cheer);
    f("end1", fanfare);
    f("psy", nutBursts);
    f("p", doneBurst);
}

void MachineRepairing::start() {
    nutTurned_ = false;
    nutsOff_ = 0;
    lampsDark_ = false;
    nutsBack_ = 0;
    fix = 0;
    wdrag = false;
    clockwise = true;
    tools::keepPointing(tweens(), hands, kPointing);
    for (const auto& r : turnArrows) r.setAlpha(0);
    frock::at(hands, kWrenchButtonHint).setAlpha(255);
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
    frock::at(hands, kWrenchButtonHint).setAlpha(0);
    for (int i = 0; i < 4; ++i) frock::at(hands, i).setAlpha(255);
    wrenchTool.setPosition(kOrigin);
    // Straight, as a done nut leaves it: every nut starts from the same
    // look, the handle resting left of it.
    wrenchTool.setRotation(0);
    if (wdrag) {
        // One Drag at a time: a second one would keep the wrench following
        // the finger after a nut has taken the first away.
        if (!wrenchTool.has<Drag>()) wrenchTool.attach<Drag>();
        wrenchTool.detach<handleRotation>();
    }
    wrenchTool.setAlpha(255);
    solderingIron.setAlpha(0);
}

void MachineRepairing::UseSmoldering() {
    // The crack's hand waits for the iron: shown with the button's, two
    // hands would leave a child not knowing which comes first.
    frock::at(hands, kSolderButtonHint).setAlpha(0);
    frock::at(hands, kSolderHint).setAlpha(255);
    solderingIron.setPosition(kOrigin);
    wrenchTool.setAlpha(0);
    solderingIron.setAlpha(255);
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
    if (!wrenchTool.has<Drag>()) wrenchTool.attach<Drag>();
    frock::at(nutBursts, n).play();
    removeCollider(nut, frock::ShapeKind::Box);
    wrenchTool.detach<handleRotation>();
    wrenchTool.setRotation(0);
    if (clockwise) nut.setAlpha(0);
    frock::at(turnArrows, n).setAlpha(0);
    if (clockwise) {
        if (++nutsOff_ == 4) lidOff();
    } else if (++nutsBack_ == 4) {
        wrenchTool.setAlpha(0);
        wrenchTool.detach<Drag>();
        wrenchButton.setInteractable(false);
        doneBurst.play();
        cheer.play();
        fanfare.play();
        nextButton.setInteractable(true);
        frock::at(hands, kNextButtonHint).setAlpha(255);
    }
}

void MachineRepairing::lidOff() {
    lidSound.play();
    wrenchTool.hide();
    wrenchButton.setInteractable(false);
    tweens().move(lid, kLidAway, kLidAwaySeconds).onComplete([this] {
        frock::at(hands, kSolderButtonHint).setAlpha(255);
        solderButton.setInteractable(true);
        clockwise = false;
    });
}

void MachineRepairing::ChangeWheel() {
    if (gearChanging) return;
    gearChanging = true;
    frock::at(hands, 5).remove();
    // The button lay over the cracked gear; it goes with it, so that it
    // never stands in the way of the wrench on the nut beside it.
    gearButton.hide();
    tweens().move(crackedGear, kCrackedGearAway, kGearSwapSeconds).onComplete([this] {
        newGear.setAlpha(255);
        frock::at(hands, 6).setAlpha(255);
        startRoutine(&MachineRepairing::Timer);
    });
}

frock::Routine MachineRepairing::Timer() {
    co_await frock::wait(0.5);
    tools::keepPointing(tweens(), hands, kNewGearPointing, kNewGearPointingSeconds);
}

void MachineRepairing::StartMachine() {
    // With both repairs done, the press the switch's hand asks for starts
    // the machine, whichever way the lamps were left.
    const bool starting = fix == 2 && !machineStarted;
    if (!lampsDark_ && !starting) {
        for (const auto& l : lamps) l.setAlpha(0);
        lampsDark_ = true;
        return;
    }
    for (const auto& l : lamps) l.setAlpha(255);
    lampsDark_ = false;
    if (!starting) return;
    machineStarted = true;
    machineSound.play();
    wdrag = false;
    frock::at(hands, 7).remove();
    tweens().rotateBy(newGear, 360, 1).loops(-1);
    lidSound.play();
    tweens().move(lid, kLidOn, kLidOnSeconds).onComplete([this] { lidBack(); });
}

void MachineRepairing::lidBack() {
    // The wrench is still out of sight, as the iron left it: first its
    // button, whose press shows the nuts' hands, as at the start.
    frock::at(hands, kWrenchButtonHint).setAlpha(255);
    for (int i = 0; i < 4; ++i) {
        const frock::ObjectRef ind = frock::at(hands, i);
        ind.show();
        ind.setAlpha(0);
        // Mirrored, the arrow shows the way back on.
        if (Object* arrow = frock::at(turnArrows, i).get()) arrow->turnAboutVertical();
    }
    wrenchTool.show();
    wrenchTool.setPosition(kOrigin);
    wrenchButton.setInteractable(true);
    for (std::size_t i = 0; i < coverNuts.size(); ++i) {
        Object* nut = coverNuts[i].get();
        if (!nut) continue;
        coverNuts[i].setAlpha(255);
        nut->addCollider(nutColliders[i]);
    }
}

void MachineRepairing::OpenNextScene() {
    frock::at(hands, kNextButtonHint).setAlpha(0);
    startRoutine(&MachineRepairing::NextLevelOpen);
}

frock::Routine MachineRepairing::NextLevelOpen() {
    return LoadingScene::LoadSceneAfterPause(Scene::DotGame);
}
