#include "menus/ExitPopUp.h"

#include "platform/audio/Audio.h"
#include "platform/engine/Context.h"

bool ExitPopUp::exitboxcheck = false;

const frock::Registered ExitPopUp::registration =
    frock::registerBehaviour<ExitPopUp>("ExitPopUp")
        .op("YesButton", &ExitPopUp::YesButton)
        .op("NoButton", &ExitPopUp::NoButton)
        .stat("exitboxcheck", &ExitPopUp::exitboxcheck);

void ExitPopUp::start() {
    exitboxcheck = true;
    if (frock::Object* o = ExitPopBg.get()) o->setActive(false);
    if (frock::Object* o = blackTexture.get()) o->setActive(false);
}

void ExitPopUp::update() {
    frock::Object* dialog = ExitPopBg.get();
    if (!game().input().backHeld() || !dialog || dialog->activeSelf()) return;
    game().log("Exit Button Pressed");
    if (exitboxcheck) setDialogOpen(true);
}

void ExitPopUp::setDialogOpen(bool open) {
    if (frock::Button* b = startButton.get()) b->interactable = !open;
    if (frock::Button* b = rate.get()) b->interactable = !open;
    if (frock::Object* o = ExitPopBg.get()) o->setActive(open);
    if (frock::Object* o = blackTexture.get()) o->setActive(open);
    if (frock::Button* b = ppbutton.get()) b->interactable = !open;
    for (const frock::ObjectRef& r : arrayOfButtonsToHide)
        if (frock::Object* o = r.get()) o->setActive(!open);
}

void ExitPopUp::click() {
    if (frock::Object* source = buttonAudioSource.object(); source && source->sound)
        game().audio().playOneShot(*source, buttonClickSound);
}

void ExitPopUp::YesButton() {
    click();
    game().quit();
}

void ExitPopUp::NoButton() {
    click();
    setDialogOpen(false);
}
