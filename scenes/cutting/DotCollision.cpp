/*
 * Accepts contacts only with the dot that is due, so the frock is cut in list order. The private i
 * is the place in the lists, while the static counter tells CuttingCloths how many are cut and may
 * be reset by it; both rise together. The three lists share one index and must be in the same
 * order.
 */
#include "scenes/cutting/DotCollision.h"

#include "platform/scene/Object.h"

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
            // Removing a collider changes the list being walked, so the loop must end here.
            o->removeCollider(c.get());
            return;
        }
}
}  // namespace

void DotCollision::start() {
    counter = 0;
    i = 0;
}

void DotCollision::onContactBegin(const frock::Contact& c) {
    // Past the end of the list there is no next dot, and contacts are then ignored.
    const frock::Object* next = frock::at(dot, i).get();
    if (!next || c.name != next->name()) return;
    c.other.setAlpha(0);
    frock::at(greenDot, i).setAlpha(255);
    if (frock::TextRef label = frock::at(text, i)) label->colour = frock::Colour::white(0);
    removeCircle(c.other);
    ++counter;
    ++i;
    if (i == kDots)
        for (const auto& g : greenDot) g.setAlpha(0);
}
