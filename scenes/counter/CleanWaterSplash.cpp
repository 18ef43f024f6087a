/*
 * Turns the mop's contact with the water into strokes: contact begin counts one and starts scrub_,
 * update() feeds scrub_ the mop's place to find more, and contact end stops it. Both ways lead to
 * stroke(), which after the last one clears the puddle and reports to RegisterScene.
 */
#include "scenes/counter/CleanWaterSplash.h"

#include <cmath>

#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"
#include "scenes/counter/RegisterScene.h"
#include "scenes/counter/Shapes.h"
#include "tools/MopDrag.h"

const frock::Registered CleanWaterSplash::registration =
    frock::registerBehaviour<CleanWaterSplash>("CleanWaterSplash");

void CleanWaterSplash::bind(frock::Fields& f) {
    f("water", water);
    f("asur", splashSound);
    f("psy", splash);
    f("Ind1", firstMopHand);
    f("Ind2", secondMopHand);
    f("Ind3", brushHand);
    f("mop", mop);
}

bool CleanWaterSplash::isWater(const frock::Contact& contact) const {
    return water && contact.name == water->name();
}

void CleanWaterSplash::onContactBegin(const frock::Contact& contact) {
    if (!isWater(contact)) return;
    const frock::Collider* puddle = shapeOf(water, frock::ShapeKind::Capsule);
    if (!puddle) return;
    // A mirrored picture has a negative scale: size 2 at -1.5 is 3 wide, so a rub must cover 1.5.
    const float width = puddle->size.x * std::fabs(water->scale().x);
    // begin() comes before stroke(), since the last stroke calls end() and a later begin() would
    // switch the counting back on.
    scrub_.begin(object().position().xy(), width / 2);
    stroke();
}

void CleanWaterSplash::onContactEnd(const frock::Contact& contact) {
    if (isWater(contact)) scrub_.end();
}

void CleanWaterSplash::update() {
    if (scrub_.frame(object().position().xy())) stroke();
}

void CleanWaterSplash::stroke() {
    waterAlpha_ -= ScrubStroke::kFade;
    water.setAlpha(static_cast<int>(waterAlpha_));
    splashSound.play();
    // From 255 in steps of 55: 200, 145, 90, 35, then -20, so the fifth stroke gets past here.
    if (waterAlpha_ >= 0) return;
    scrub_.end();
    splash.play();
    removeShape(water, frock::ShapeKind::Capsule);
    firstMopHand.remove();
    secondMopHand.remove();
    // A glide home from an earlier let-go would fight this one.
    tweens().stop(mop, frock::TweenKind::Move);
    tweens().move(mop, MopDrag::home, 0.5f);
    mop.detach<MopDrag>();
    brushHand.setAlpha(255);
    if (RegisterScene* shop = game().behaviour<RegisterScene>()) shop->cleaned();
}
