/*
 * Moves the pointing hand to the button the child should press next. Each update() reads the
 * chosen category and the worn slots from DressingRoom, picks a target from them and bobs the
 * fingertip towards it. Nothing is remembered between frames but the bob's clock.
 */
#include "scenes/dressing/DressingHint.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Context.h"
#include "platform/engine/Time.h"
#include "scenes/dressing/DressingRoom.h"

using frock::Vec2;

const frock::Registered DressingHint::registration =
    frock::registerBehaviour<DressingHint>("DressingHint");

namespace {
// The hand's fingertip from its middle (the hand points up and to the left).
constexpr Vec2 kFingertip{-0.345f, 0.348f};
// The tip bobs from this far down and right of the button's middle onto it.
constexpr Vec2 kFrom{0.3f, -0.3f}, kOnto{0.1f, -0.1f};
constexpr float kBobSeconds = 0.8f;

// Alpha tells, because DressingRoom raises a slot to 255 when it puts a picture on.
bool worn(const frock::ObjectRef& slot) {
    const frock::Object* o = slot.get();
    return o && o->sprite && o->sprite->colour.a > 0;
}
}  // namespace

void DressingHint::bind(frock::Fields& f) {
    f("room", room);
    f("categories", categories);
    f("item", item);
    f("finish", finish);
}

void DressingHint::update() {
    const frock::ObjectRef hand(object());
    const DressingRoom* r = room.get<DressingRoom>();
    if (!r || r->leaving()) {
        hand.setAlpha(0);
        return;
    }
    // Same order as Category, so category c is at c - 1: kTie is 4 and reads slots[3]. The right
    // shoe stands for the pair.
    const frock::ObjectRef slots[] = {r->collarSlot, r->glassesSlot, r->hatSlot, r->tieSlot,
                                      r->rightShoeSlot};
    const DressingRoom::Category chosen = r->category();
    frock::ObjectRef target = finish;
    if (chosen != DressingRoom::kNoCategory && !worn(slots[chosen - 1])) {
        target = item;
    } else {
        for (std::size_t i = 0; i < std::size(slots) && i < categories.size(); ++i)
            if (!worn(slots[i])) {
                target = categories[i];
                break;
            }
    }
    const frock::Object* t = target.get();
    if (!t) {
        hand.setAlpha(0);
        return;
    }
    clock_ = std::fmod(clock_ + game().time().deltaTime(), kBobSeconds);
    // Eases from 0 at the start to 1 at 0.4 s and back to 0 at 0.8 s, so the loop has no jump.
    const float s = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * clock_ / kBobSeconds);
    const Vec2 tip = t->position().xy() + kFrom + (kOnto - kFrom) * s;
    const Vec2 at = tip - kFingertip;
    object().setPosition({at.x, at.y, 0});
    hand.setAlpha(255);
}
