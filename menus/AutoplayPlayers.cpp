// How the built-in player gets through the menu and the animal selection.
#include "core/GameManager.h"
#include "platform/driver/Autoplay.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

namespace {
using frock::driver::commands;
using frock::driver::PlayerRegistration;

bool shown(frock::Engine& e, const char* name) {
    return e.world().find(name) != nullptr;
}

const PlayerRegistration menu{
    "1.MainScene", [](frock::Random& choices, frock::Engine& e) {
        std::string s;
        // What is open is closed from the top down: the privacy page lies
        // over the popup its lock opened.
        if (shown(e, "PrivacyCloseBtn")) s += "tap PrivacyCloseBtn\n";
        // The privacy popup comes a second after the start while no answer is
        // stored; a player looking again may find it up already.
        if (shown(e, "PopUpAcceptBtn"))
            s += "tap PopUpAcceptBtn\n";
        else if (e.store().getInt("Consent") == 0 && GameManager::showPopUp)
            s += "wait 1.2\ntap #UIEffectAndAdsScript.PrivacyPolicyPopUpButtonPressed\n";
        // Whatever a child left open over the buttons is closed first.
        if (shown(e, "ExitNoBtn")) s += "tap ExitNoBtn\n";
        if (shown(e, "GalleryClose")) s += "tap GalleryClose\n";
        if (shown(e, "ConsentPrivacyOkBtn")) s += "tap ConsentPrivacyOkBtn\n";
        // The buttons roll for 1.5 s before they stand still.
        s += "wait 1.6\n";
        // The panel's answer is a grown-up's: a hold, not a tap.
        if (shown(e, "ConsentPanel"))
            s += choices.range(0, 2) == 0 ? "press #ConcentAndPolicy.Accept\nwait 3.2\nrelease\n"
                                          : "press #ConcentAndPolicy.Decline\nwait 3.2\nrelease\n";
        s += "tap #PlayButton.PlayButtonClicked\n";
        return commands(s);
    }};

const PlayerRegistration selection{
    "2.LevelSelectionScene", [](frock::Random& choices, frock::Engine&) {
        return commands(
            "wait 1\ntap #SelectAnimal.AnimalSelect:" + std::to_string(choices.range(0, 5)) + "\n");
    }};
}  // namespace
