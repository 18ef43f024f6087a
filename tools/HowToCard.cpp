/*
 * Waits, hides the card, stops it taking input, then calls `then`.
 */
#include "tools/HowToCard.h"

#include "platform/scene/Object.h"

// Arguments come by value, because the coroutine outlives the caller's temporaries.
frock::Routine tools::showHowToCard(frock::ObjectRef card, std::function<void()> then) {
    co_await frock::wait(kHowToSeconds);
    card.setAlpha(0);
    if (frock::Object* o = card.get()) {
        while (!o->colliders.empty()) o->removeCollider(o->colliders.back().get());
        if (o->pick) o->pick->enabled = false;
        if (o->button) o->button->interactable = false;
    }
    if (then) then();
}
