#include "scenes/clothlayout/ScissorCut.h"

#include "platform/engine/Context.h"
#include "scenes/clothlayout/LayoutSheet.h"
#include "tools/Steps.h"

const frock::Registered ScissorCut::registration =
    frock::registerBehaviour<ScissorCut>("ScissorCut");

void ScissorCut::start() {
    c = 0;
    ch = 1;
}

void ScissorCut::onContactBegin(const frock::Contact& contact) {
    frock::Object* marker = tools::objectAt(col, c);
    if (!marker || contact.name != marker->name()) return;
    ch -= 0.15f;
    if (frock::Object* l = line.object()) tweens().fill(*l, ch, 0);
    marker->remove();
    if (++c == kMarkers) LayoutSheet::scissorcut = true;
}
