/*
 * Copies the parent label's alpha onto this object's own text each update, leaving its red, green
 * and blue alone.
 */
#include "scenes/cutting/LabelShade.h"

#include "platform/scene/Object.h"

const frock::Registered LabelShade::registration =
    frock::registerBehaviour<LabelShade>("LabelShade");

void LabelShade::update() {
    const frock::Object* label = object().parent();
    if (!label || !label->text || !object().text) return;
    object().text->colour.a = label->text->colour.a;
}
