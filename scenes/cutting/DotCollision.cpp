/*
 * Cuts the dots strictly in order as the blades touch them. Contacts keep touching_ up to date,
 * and each new one cuts from next_ onwards for as long as the next dot is in that list. Every cut
 * raises counter and next_ together and tells CuttingCloths, which later resets counter alone.
 */
#include "scenes/cutting/DotCollision.h"

#include <algorithm>

#include "platform/engine/Context.h"
#include "platform/scene/Object.h"
#include "scenes/cutting/CuttingCloths.h"

int DotCollision::counter = 0;

const frock::Registered DotCollision::registration =
    frock::registerBehaviour<DotCollision>("DotCollision").stat("counter", &DotCollision::counter);

namespace {
// A cut dot takes no further contacts, so passing over it again counts for
// nothing.
void removeCircle(const frock::ObjectRef& ref) {
    frock::Object* o = ref.get();
    if (!o) return;
    for (const auto& c : o->colliders)
        if (c->shape == frock::ShapeKind::Circle) {
            // The loop must not go on after this, since the removal acts on the list being walked.
            o->removeCollider(c.get());
            return;
        }
}
}  // namespace

void DotCollision::start() {
    counter = 0;
    next_ = 0;
    touching_.clear();
    markNext();
}

void DotCollision::onContactBegin(const frock::Contact& c) {
    touching_.push_back(c.name);
    // One contact can cut several dots: with next_ at 5 and dots 6 and 7 already touched, touching
    // 5 cuts all three and stops at 8. A missing dot also stops the loop.
    while (next_ < kDots) {
        const frock::ObjectRef& next = frock::at(dots, next_);
        const frock::Object* o = next.get();
        if (!o || !underBlades(o->name())) break;
        cut(next);
    }
    markNext();
}

void DotCollision::onContactEnd(const frock::Contact& c) {
    const auto it = std::find(touching_.begin(), touching_.end(), c.name);
    // Erases one entry only, so a name that began contact twice stays listed until its second end.
    if (it != touching_.end()) touching_.erase(it);
}

bool DotCollision::underBlades(const std::string& name) const {
    return std::find(touching_.begin(), touching_.end(), name) != touching_.end();
}

void DotCollision::cut(const frock::ObjectRef& d) {
    d.setAlpha(0);
    // The tick and the label are looked up by next_, so both must be handled before it is raised.
    frock::at(ticks, next_).setAlpha(255);
    if (frock::TextRef label = frock::at(labels, next_)) label->colour = frock::Colour::white(0);
    removeCircle(d);
    ++counter;
    ++next_;
    if (next_ == kDots)
        for (const auto& g : ticks) g.setAlpha(0);
    // Comes last because dotCut reads the raised counter.
    if (CuttingCloths* cutting = game().behaviour<CuttingCloths>()) cutting->dotCut();
}

void DotCollision::markNext() {
    const frock::Object* next = next_ < kDots ? frock::at(dots, next_).get() : nullptr;
    if (!next) {
        nextRing.hide();
        return;
    }
    if (frock::Object* ring = nextRing.get()) ring->setPosition(next->position());
}
