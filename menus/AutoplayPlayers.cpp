// How the built-in player gets through the menu and the animal selection.
#include "ads/UIEffectAndAdsScript.h"
#include "core/GameManager.h"
#include "menus/GrownUpsGate.h"
#include "menus/PlayButton.h"
#include "platform/driver/Autoplay.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace {
using frock::driver::buttonCalling;
using frock::driver::Plan;
using frock::driver::PlayerRegistration;

// What the menu does takes its own time; the player gives it that and a
// moment more to see that it is done.

bool shown(frock::Engine& e, const char* name) {
    return e.world().find(name) != nullptr;
}

// How long the gate on the button calling `behaviour.operation` must be held.
float holdOf(frock::Engine& e, const char* behaviour, const char* operation) {
    float seconds = 0;
    e.world().forEach([&](frock::Object& o) {
        if (!o.button) return;
        for (const frock::Click& c : o.button->onClick)
            if (c.behaviour == behaviour && c.operation == operation)
                if (const GrownUpsGate* gate = o.get<GrownUpsGate>()) seconds = gate->holdSeconds;
    });
    return seconds;
}

const PlayerRegistration menu{
    "1.MainScene", [](frock::Random& choices, frock::Engine& e) {
        Plan p;
        // What is open is closed from the top down: the privacy page lies
        // over the popup its lock opened.
        if (shown(e, "PrivacyCloseBtn")) p.tap("PrivacyCloseBtn");
        // The privacy popup comes shortly after the start while no answer is
        // stored; a player looking again may find it up already.
        if (shown(e, "PopUpAcceptBtn"))
            p.tap("PopUpAcceptBtn");
        else if (e.store().getInt("Consent") == 0 && GameManager::showPopUp)
            p.wait(UIEffectAndAdsScript::kPopUpAfter + 0.2)
                .tap(buttonCalling("UIEffectAndAdsScript", "PrivacyPolicyPopUpButtonPressed"));
        // Whatever a child left open over the buttons is closed first.
        if (shown(e, "ExitNoBtn")) p.tap("ExitNoBtn");
        if (shown(e, "GalleryClose")) p.tap("GalleryClose");
        if (shown(e, "GrownUpsClose")) p.tap("GrownUpsClose");
        if (shown(e, "ConsentPrivacyOkBtn")) p.tap("ConsentPrivacyOkBtn");
        p.wait(PlayButton::kRollInSeconds + 0.1);
        // The panel's answer is a grown-up's: a hold, not a tap.
        if (shown(e, "ConsentPanel")) {
            const char* answer = choices.range(0, 2) == 0 ? "Accept" : "Decline";
            p.press(buttonCalling("ConcentAndPolicy", answer))
                .wait(holdOf(e, "ConcentAndPolicy", answer) + 0.2)
                .release();
        }
        p.tap(buttonCalling("PlayButton", "PlayButtonClicked"));
        return p;
    }};

const PlayerRegistration selection{
    "2.LevelSelectionScene", [](frock::Random& choices, frock::Engine&) {
        Plan p;
        p.wait(1).tap(buttonCalling("SelectAnimal", "AnimalSelect", choices.range(0, 5)));
        return p;
    }};
}  // namespace
