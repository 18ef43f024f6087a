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
    f("clothSheet", clothSheet);
    f("Frock", Frock);
    f("dots", dots);
    f("text", text);
    f("sc", sc);
    f("popup", popup);
    f("psy", psy);
    f("bnext", bnext);
    f("asd", asd);
    f("aud", aud);
}

void CuttingCloths::start() {
    allCut_ = false;
    GameManager::showAds = true;
    cp = game().find("FrockCutSheet");
    fr = game().find("frock");
    srr = frock::SpriteRef(cp);
    ser = frock::SpriteRef(fr);
    const int cloth = PlayerChoices::cloth;
    // A cloth the table has no picture for keeps the one the scene shows.
    if (const frock::PictureRef p = frock::at(clothSheet, cloth); p && srr) srr->picture = p;
    if (const frock::PictureRef p = frock::at(Frock, cloth); p && ser) ser->picture = p;
    srr.setAlpha(255);
    ser.setAlpha(255);
    sc.show();
    for (const auto& d : dots) d.setAlpha(255);
    // White numbers read on the first cloth, black ones on the others.
    const frock::Colour ink = cloth == 0 ? frock::Colour::white() : frock::Colour{0, 0, 0, 255};
    for (const auto& t : text)
        if (t) t->colour = ink;
    cam.setSize(kCuttingSize);
    startRoutine(&CuttingCloths::RemovePop);
}

void CuttingCloths::dotCut() {
    if (DotCollision::counter == DotCollision::kDots) allCut_ = true;
}

void CuttingCloths::update() {
    if (!allCut_) return;
    allCut_ = false;
    cuttingDone();
}

void CuttingCloths::cuttingDone() {
    frock::SpriteRef(game().find("Shape 1")).setAlpha(0);
    game().find("Scissor").hide();
    srr.setAlpha(0);
    DotCollision::counter = 0;
    bnext.setInteractable(true);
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
    psy.play();
    asd.play();
    aud.play();
    co_await frock::wait(1.5);
}

frock::Routine CuttingCloths::NextLevel() {
    return LoadingScene::LoadSceneAfterPause(Scene::Stitching);
}
