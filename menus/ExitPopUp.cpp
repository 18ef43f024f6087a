#include "menus/ExitPopUp.h"

#include "core/FamilySettings.h"
#include "menus/ButtonClicks.h"
#include "platform/engine/Context.h"

bool ExitPopUp::exitboxcheck = false;

const frock::Registered ExitPopUp::registration =
    frock::registerBehaviour<ExitPopUp>("ExitPopUp")
        .op("YesButton", &ExitPopUp::YesButton)
        .op("NoButton", &ExitPopUp::NoButton)
        .stat("exitboxcheck", &ExitPopUp::exitboxcheck);

void ExitPopUp::start() {
    // The static flag outlives this object, so a false left from an earlier visit would keep the
    // dialog shut.
    exitboxcheck = true;
    ExitPopBg.hide();
    blackTexture.hide();
}

void ExitPopUp::update() {
    // On the key's press, not while it is held: closing the dialog with the
    // key still down must not open it again.
    frock::Object* dialog = ExitPopBg.get();
    if (!dialog) return;
    if (aQuestionShows() && dialog->activeSelf()) setDialogOpen(false);
    if (!game().input().backPressed()) return;
    if (dialog->activeSelf()) {
        NoButton();  // the key answers the dialog as its no
        return;
    }
    game().log("Exit Button Pressed");
    if (closeTopPage()) return;
    // A grown-up chose that a child cannot leave the game by the key.
    if (family::stayInGame(game())) return;
    if (exitboxcheck && !aQuestionShows()) setDialogOpen(true);
}

bool ExitPopUp::aQuestionShows() const {
    for (const frock::ObjectRef& q : givesWayTo)
        if (q && q->active()) return true;
    return false;
}

bool ExitPopUp::closeTopPage() {
    for (const frock::ButtonRef& close : pageCloseButtons) {
        frock::Object* b = close.object();
        if (!b || !b->active() || !close) continue;
        runClicks(close->onClick);
        return true;
    }
    return false;
}

void ExitPopUp::setDialogOpen(bool open) {
    startButton.setInteractable(!open);
    rate.setInteractable(!open);
    ExitPopBg.setActive(open);
    blackTexture.setActive(open);
    ppbutton.setInteractable(!open);
    for (const frock::ObjectRef& r : arrayOfButtonsToHide) r.setActive(!open);
}

void ExitPopUp::click() {
    buttonAudioSource.playOneShot(buttonClickSound);
}

void ExitPopUp::YesButton() {
    click();
    game().quit();
}

void ExitPopUp::NoButton() {
    click();
    setDialogOpen(false);
}
