/*
 * Readies the frock for the chosen cloth, then ends the scene once its dots are stitched. The
 * needle's contact handler raises the shared static count before it calls dotStitched, which only
 * sets a flag. The next update acts on that flag, and OpenNextScene starts the routine that loads
 * the decoration.
 */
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
    f("sm", needle);
    f("frock", frock);
    f("popup", popup);
    f("frockArray", frockByCloth);
    f("nextbut", nextButton);
    f("psy", doneBurst);
    f("ads", cheer);
    f("adis", fanfare);
}

void StitchingFrock::start() {
    // Emptied first, so a repeated start does not list the dots twice.
    dots_.clear();
    for (frock::Object* d : game().withTag("Dot")) dots_.emplace_back(d);
    frockSprite_ = frock::SpriteRef(frock);
    // A cloth this scene has no frock for keeps the frock the file shows.
    if (const frock::PictureRef picture = frock::at(frockByCloth, PlayerChoices::cloth);
        picture && frockSprite_)
        frockSprite_->picture = picture;
    frockSprite_.setAlpha(255);
    for (const auto& d : dots_) d.setAlpha(255);
    needle.show();
    allStitched_ = false;
    startRoutine(&StitchingFrock::RemovePop);
}

void StitchingFrock::dotStitched() {
    // Tests for the exact total: the 74th stitch leaves the flag down, the 75th raises it.
    if (StitchingDotCollision::scounter == kDots) allStitched_ = true;
}

void StitchingFrock::update() {
    if (!allStitched_) return;
    // Lowered at once, so the sounds and burst start once rather than at every update.
    allStitched_ = false;
    needle.hide();
    doneBurst.play();
    cheer.play();
    fanfare.play();
    nextButton.setInteractable(true);
    StitchingDotCollision::scounter = 0;
}

frock::Routine StitchingFrock::RemovePop() {
    return tools::showHowToCard(popup);
}

frock::Routine StitchingFrock::NextLevelOpen() {
    return LoadingScene::LoadSceneAfterPause(Scene::Decoration);
}
