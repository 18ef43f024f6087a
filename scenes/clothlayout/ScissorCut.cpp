#include "scenes/clothlayout/ScissorCut.h"

#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"
#include "scenes/clothlayout/LayoutSheet.h"

const frock::Registered ScissorCut::registration =
    frock::registerBehaviour<ScissorCut>("ScissorCut");

void ScissorCut::start() {
    c = 0;
    ch = 1;
}

void ScissorCut::onContactBegin(const frock::Contact& contact) {
    const frock::ObjectRef marker = frock::at(col, c);
    if (!marker || contact.name != marker->name()) return;
    ch -= 0.15f;
    tweens().fill(line.ref(), ch, 0);
    marker.remove();
    if (++c != kMarkers) return;
    if (LayoutSheet* sheet = game().behaviour<LayoutSheet>()) sheet->markersCut();
}
