/*
 * Sets the hand's alpha from its button's state on each update.
 */
#include "tools/ButtonHint.h"

const frock::Registered ButtonHint::registration =
    frock::registerBehaviour<ButtonHint>("ButtonHint");

void ButtonHint::update() {
    frock::ObjectRef(object()).setAlpha(button.interactable() ? 255 : 0);
}
