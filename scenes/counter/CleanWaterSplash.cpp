/*
 * Measures the mop's contacts with the puddle by a falling alpha, then retires the mop and its
 * hints and adds one to the count kept in RegisterScene.
 */
#include "scenes/counter/CleanWaterSplash.h"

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

void CleanWaterSplash::onContactBegin(const frock::Contact& contact) {
    if (!water || contact.name != water->name()) return;
    k -= kStep;
    water.setAlpha(static_cast<int>(k));
    asur.play();
    // From 255 the steps give 200, 145, 90, 35 and -20, so only the fifth contact gets past here.
    if (k >= 0) return;
    psy.play();
    removeShape(water, frock::ShapeKind::Capsule);
    Ind1.remove();
    Ind2.remove();
    // A glide home from an earlier let-go would fight this one.
    tweens().stop(mop, frock::TweenKind::Move);
    tweens().move(mop, MopDrag::home, 0.5f);
    mop.detach<MopDrag>();
    Ind3.setAlpha(255);
    RegisterScene::c += 1;
}
