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
    f("asur", asur);
    f("psy", psy);
    f("Ind1", Ind1);
    f("Ind2", Ind2);
    f("Ind3", Ind3);
    f("mop", mop);
}

bool CleanWaterSplash::isWater(const frock::Contact& contact) const {
    return water && contact.name == water->name();
}

void CleanWaterSplash::onContactBegin(const frock::Contact& contact) {
    if (!isWater(contact)) return;
    const frock::Collider* puddle = shapeOf(water, frock::ShapeKind::Capsule);
    if (!puddle) return;
    const float width = puddle->size.x * std::fabs(water->scale().x);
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
    k -= ScrubStroke::kFade;
    water.setAlpha(static_cast<int>(k));
    asur.play();
    if (k >= 0) return;
    scrub_.end();
    psy.play();
    removeShape(water, frock::ShapeKind::Capsule);
    Ind1.remove();
    Ind2.remove();
    // A glide home from an earlier let-go would fight this one.
    tweens().stop(mop, frock::TweenKind::Move);
    tweens().move(mop, MopDrag::home, 0.5f);
    mop.detach<MopDrag>();
    Ind3.setAlpha(255);
    if (RegisterScene* shop = game().behaviour<RegisterScene>()) shop->cleaned();
}
