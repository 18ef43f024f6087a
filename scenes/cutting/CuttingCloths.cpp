/*
 * Dresses the cutting scene for the chosen cloth and closes it when the last dot is cut.
 * DotCollision calls dotCut after each cut; that only raises allCut_, and the next update lowers
 * it and runs cuttingDone. From there LevelEnd plays the celebration by itself, while the next
 * button starts NextLevel through NextScene.
 */
#include "scenes/cutting/CuttingCloths.h"

#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "core/PlayerChoices.h"
#include "platform/engine/Context.h"
#include "scenes/cutting/DotCollision.h"
#include "tools/HowToCard.h"

const frock::Registered CuttingCloths::registration =
    frock::registerBehaviour<CuttingCloths>("CuttingCloths")
        .op("NextScene", &CuttingCloths::NextScene)
        .routine("RemovePop", &CuttingCloths::RemovePop)
        .routine("LevelEnd", &CuttingCloths::LevelEnd)
        .routine("NextLevel", &CuttingCloths::NextLevel);

void CuttingCloths::bind(frock::Fields& f) {
    f("cam", cam);
    f("clothSheet", sheetByCloth);
    f("Frock", frockByCloth);
    f("dots", dots);
    f("text", labels);
    f("sc", cutGuide);
    f("popup", popup);
    f("psy", doneBurst);
    f("bnext", nextButton);
    f("asd", cheer);
    f("aud", fanfare);
}

void CuttingCloths::start() {
    allCut_ = false;
    GameManager::showAds = true;
    sheet_ = game().find("FrockCutSheet");
    frock_ = game().find("frock");
    sheetSprite_ = frock::SpriteRef(sheet_);
    frockSprite_ = frock::SpriteRef(frock_);
    const int cloth = PlayerChoices::cloth;
    // A cloth the table has no picture for keeps the one the scene shows.
    if (const frock::PictureRef p = frock::at(sheetByCloth, cloth); p && sheetSprite_)
        sheetSprite_->picture = p;
    if (const frock::PictureRef p = frock::at(frockByCloth, cloth); p && frockSprite_)
        frockSprite_->picture = p;
    sheetSprite_.setAlpha(255);
    frockSprite_.setAlpha(255);
    cutGuide.show();
    for (const auto& d : dots) d.setAlpha(255);
    // White numbers read on the first cloth, black ones on the others.
    const frock::Colour ink = cloth == 0 ? frock::Colour::white() : frock::Colour{0, 0, 0, 255};
    for (const auto& t : labels)
        if (t) t->colour = ink;
    cam.setSize(kCuttingSize);
    startRoutine(&CuttingCloths::RemovePop);
}

// DotCollision raises its counter by one before each call, so the test for equality cannot step
// over kDots. Only a flag is set because the call comes from inside a contact callback, and
// finishing there would hide the scissors while they are still handling it.
void CuttingCloths::dotCut() {
    if (DotCollision::counter == DotCollision::kDots) allCut_ = true;
}

void CuttingCloths::update() {
    if (!allCut_) return;
    // Lowered first, so the finish runs once.
    allCut_ = false;
    cuttingDone();
}

void CuttingCloths::cuttingDone() {
    frock::SpriteRef(game().find("Shape 1")).setAlpha(0);
    game().find("Scissor").hide();
    sheetSprite_.setAlpha(0);
    // Only the shared counter returns to 0. The scissors' own next_ stays at kDots, so later
    // contacts cut nothing.
    DotCollision::counter = 0;
    // The button works from here on, before LevelEnd has played its burst, so the child need not
    // wait for it.
    nextButton.setInteractable(true);
    // Going from size 2 to 3.2 shows 1.6 times as much across, so things look 0.625 as large.
    cam.setSize(kDoneSize);
    if (frock::Object* canvas = game().find("Canvas").get(); canvas && canvas->canvas)
        canvas->canvas->scaleFactor = 1;
    startRoutine(&CuttingCloths::LevelEnd);
}

frock::Routine CuttingCloths::RemovePop() {
    return tools::showHowToCard(popup.ref());
}

frock::Routine CuttingCloths::LevelEnd() {
    co_await frock::wait(0.5);
    doneBurst.play();
    cheer.play();
    fanfare.play();
    co_await frock::wait(1.5);
}

frock::Routine CuttingCloths::NextLevel() {
    return LoadingScene::LoadSceneAfterPause(Scene::Stitching);
}
