#include "scenes/stitching/StitchingFrock.h"

#include "core/LoadingScene.h"
#include "core/PlayerChoices.h"
#include "platform/engine/Context.h"
#include "scenes/stitching/StitchingDotCollision.h"
#include "tools/HowToCard.h"

const frock::Registered StitchingFrock::registration =
    frock::registerBehaviour<StitchingFrock>("StitchingFrock")
        .op("OpenNextScene", &StitchingFrock::OpenNextScene)
        .routine("RemovePop", &StitchingFrock::RemovePop)
        .routine("NextLevelOpen", &StitchingFrock::NextLevelOpen);

void StitchingFrock::bind(frock::Fields& f) {
    f("sm", sm);
    f("frock", frock);
    f("popup", popup);
    f("frockArray", frockArray);
    f("nextbut", nextbut);
    f("psy", psy);
    f("ads", ads);
    f("adis", adis);
}

void StitchingFrock::start() {
    dots.clear();
    for (frock::Object* d : game().withTag("Dot")) dots.emplace_back(d);
    spr = frock::SpriteRef(frock);
    // A cloth this scene has no frock for keeps the frock the file shows.
    if (const frock::PictureRef picture = frock::at(frockArray, PlayerChoices::cloth);
        picture && spr)
        spr->picture = picture;
    spr.setAlpha(255);
    for (const auto& d : dots) d.setAlpha(255);
    sm.show();
    allStitched_ = false;
    startRoutine(&StitchingFrock::RemovePop);
}

void StitchingFrock::dotStitched() {
    if (StitchingDotCollision::scounter == kDots) allStitched_ = true;
}

void StitchingFrock::update() {
    if (!allStitched_) return;
    allStitched_ = false;
    sm.hide();
    psy.play();
    ads.play();
    adis.play();
    nextbut.setInteractable(true);
    StitchingDotCollision::scounter = 0;
}

frock::Routine StitchingFrock::RemovePop() {
    return tools::showHowToCard(popup);
}

frock::Routine StitchingFrock::NextLevelOpen() {
    return LoadingScene::LoadSceneAfterPause(Scene::Decoration);
}
