#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The machine repair: four nuts off with the wrench, the lid away, the crack
// soldered, a new gear in, the machine switched on (the lid comes back),
// the four nuts on again, then on to the dot-joining game.
class MachineRepairing : public frock::Behaviour {
  public:
    // The way the wrench may turn: clockwise while the nuts come off.
    static bool clockwise;
    // The wrench has been put on a nut since the machine last started; set
    // only by `wrenchOnNut`.
    static bool wdrag;
    // Repairs done: the crack and the gear; the machine starts only at 2.
    // Counted only by `repaired`.
    static int fix;

    std::vector<frock::ObjectRef> coverNuts;  // index = nut number
    std::vector<frock::ObjectRef> lamps;      // ("light")
    // ("indicator") [0]-[3] nuts, [4] solder, [5] gear change, [6] new gear,
    // [7] switch, and the buttons: [8] wrench, [9] iron, [10] next.
    std::vector<frock::ObjectRef> hands;
    std::vector<frock::ObjectRef> turnArrows;  // ("rotationArrow") one per nut
    // ("gear", "tool1", "tool2")
    frock::ObjectRef lid, newGear, crackedGear, wrenchTool, solderingIron;
    frock::ButtonRef nextButton, wrenchButton, solderButton;  // ("next", "wrench", "smolder")
    frock::ButtonRef gearButton;  // ("brokenGear") the gear-change button (SmolderingCollided's)
    // ("auds", "adsou", "end", "end1")
    frock::SoundRef machineSound, lidSound, cheer, fanfare;
    std::vector<frock::EffectRef> nutBursts;  // ("psy") one per nut
    frock::EffectRef doneBurst;               // ("p")

    void bind(frock::Fields& f) override;
    void start() override;
    void update() override;

    void UseWrench();
    void UseSmoldering();
    void ChangeWheel();
    void StartMachine();
    void OpenNextScene();

    // What the tools tell the machine as they happen; the switch and the
    // wrench button act on them when pressed.
    void wrenchOnNut() { wdrag = true; }
    // The wrench's handle has turned a nut: done at the next update.
    void nutTurned() { nutTurned_ = true; }
    void repaired() { fix += 1; }

    // The lid slides away once the nuts are off, and back on as the machine
    // starts; the cracked gear slides away for the new one.
    static constexpr float kLidAwaySeconds = 1, kLidOnSeconds = 2, kGearSwapSeconds = 1;

    int nutsOff() const { return nutsOff_; }
    int nutsBack() const { return nutsBack_; }
    bool gearChanged() const { return gearChanging; }
    bool machineRunning() const { return machineStarted; }
    static const frock::Registered registration;

  private:
    void nutDone();
    void lidOff();
    void lidBack();
    frock::Routine NextLevelOpen();
    frock::Routine Timer();

    int nutsOff_ = 0;
    int nutsBack_ = 0;
    // The switch pressed before both repairs are done only flicks the lamps.
    bool lampsDark_ = false;
    // The machine starts once: another start would close the lid again and
    // give the nuts fresh colliders, so a nut already back could count twice.
    bool machineStarted = false;
    // The cracked gear goes once; a second press would start a second
    // endless hint motion.
    bool gearChanging = false;
    bool nutTurned_ = false;
    // The box collider each nut had, to give it back when the lid returns.
    std::vector<frock::Collider> nutColliders;
};
