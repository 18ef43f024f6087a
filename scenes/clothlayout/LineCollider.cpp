/*
 * Accepts a contact only from the segment due next, matched by name, so touching a later one does
 * nothing. The eighth accepted contact ends the tracing: the rubber loses its circle collider and
 * fades, and the scissors button opens.
 */
#include "scenes/clothlayout/LineCollider.h"

const frock::Registered LineCollider::registration =
    frock::registerBehaviour<LineCollider>("LineCollider")
        .routine("PlayAudio", &LineCollider::PlayAudio);

namespace {
void removeCircleCollider(frock::Object& o) {
    for (const auto& c : o.colliders)
        if (c->shape == frock::ShapeKind::Circle) {
            // Returning straight after the removal keeps the loop from going on over a list it has
            // just changed.
            o.removeCollider(c.get());
            return;
        }
}
}  // namespace

void LineCollider::start() {
    nextSegment_ = 0;
    traced_ = 0;
}

void LineCollider::onContactBegin(const frock::Contact& c) {
    const frock::ObjectRef segment = frock::at(segments, nextSegment_);
    if (!segment || c.name != segment->name()) return;
    segment.setAlpha(0);
    audio.setEnabled(true);
    // Five segments fill the line; the last three keep it full.
    traced_ += 0.2f;
    lineImage.setFill(traced_);
    if (++nextSegment_ == kSegments) {
        removeCircleCollider(object());
        audio.setEnabled(false);
        rubberDevice.setAlpha(0);
        scissor.setInteractable(true);
    }
    startRoutine(&LineCollider::PlayAudio);
}

frock::Routine LineCollider::PlayAudio() {
    co_await frock::wait(0.2);
    audio.setEnabled(false);
}
