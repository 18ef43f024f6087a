/*
 * Removes the markers in list order, ignoring contacts with any but the next, and after the
 * seventh calls markersCut on the layout.
 */
#include "scenes/clothlayout/ScissorCut.h"

#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"
#include "scenes/clothlayout/LayoutSheet.h"

const frock::Registered ScissorCut::registration =
    frock::registerBehaviour<ScissorCut>("ScissorCut");

void ScissorCut::start() {
    nextMarker_ = 0;
    remaining_ = 1;
}

void ScissorCut::onContactBegin(const frock::Contact& contact) {
    const frock::ObjectRef marker = frock::at(markers, nextMarker_);
    if (!marker || contact.name != marker->name()) return;
    // Six cuts leave about 0.1; the seventh goes just below zero.
    remaining_ -= 0.15f;
    tweens().fill(line.ref(), remaining_, 0);
    marker.remove();
    if (++nextMarker_ != kMarkers) return;
    if (LayoutSheet* sheet = game().behaviour<LayoutSheet>()) sheet->markersCut();
}
