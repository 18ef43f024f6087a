#include "scenes/clothlayout/LineCollider.h"

#include "platform/engine/Context.h"
#include "tools/Grip.h"
#include "tools/Steps.h"

const frock::Registered LineCollider::registration =
    frock::registerBehaviour<LineCollider>("LineCollider")
        .routine("PlayAudio", &LineCollider::PlayAudio);

void LineCollider::start() {
    i = 0;
    k = 0;
}

void LineCollider::onContactBegin(const frock::Contact& c) {
    frock::Object* segment = tools::objectAt(line, i);
    if (!segment || c.name != segment->name()) return;
    frock::Context& e = game();
    tools::setAlpha(segment, 0);
    tools::switchSound(e, audio.object(), true);
    // Five segments fill the line; the last three keep it full.
    k += 0.2f;
    if (frock::Image* im = lineImage.get()) im->setFill(k);
    if (++i == kSegments) {
        tools::removeCollider(&object(), frock::ShapeKind::Circle);
        tools::switchSound(e, audio.object(), false);
        tools::setAlpha(rubberDevice.get(), 0);
        tools::setInteractable(scissor, true);
    }
    startRoutine("PlayAudio");
}

frock::Routine LineCollider::PlayAudio() {
    co_await frock::wait(0.2);
    tools::switchSound(game(), audio.object(), false);
}
