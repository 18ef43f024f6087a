#include "menus/SelectAnimal.h"

#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "core/PlayerChoices.h"
#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"

const frock::Registered SelectAnimal::registration =
    frock::registerBehaviour<SelectAnimal>("SelectAnimal")
        .op("AnimalSelect", &SelectAnimal::AnimalSelect)
        .op("ReturnToMainMenu", &SelectAnimal::ReturnToMainMenu)
        .routine("blink", &SelectAnimal::blink)
        .routine("PlaySound", &SelectAnimal::PlaySound)
        .routine("GoBack", &SelectAnimal::GoBack)
        .stat("number", &PlayerChoices::animal);

void SelectAnimal::start() {
    frock::Context& e = game();
    PlayerChoices::animal = 0;
    if (GameManager::isBannerHide) {
        e.ads().showBanner();
        GameManager::isBannerHide = false;
    }
    // Leaving the selection makes an interstitial due.
    GameManager::showAds = true;
    tweens().move(sign, {0, 1.35f, 0}, 0.8f);
}

void SelectAnimal::update() {
    // One blink at a time, each followed by a while with every eye open: a
    // blink begun every frame keeps some animal's eyes shut nearly all the
    // time, which reads as sleeping, not blinking.
    if (!blinking_) startRoutine(&SelectAnimal::blink);
    // The back key goes back as the back button does, once.
    if (game().input().backPressed() && !goingBack_) {
        goingBack_ = true;
        ReturnToMainMenu();
    }
}

frock::Routine SelectAnimal::blink() {
    blinking_ = true;
    rand = game().randomRange(0, 3);
    frock::at(eyeblink, rand).show();
    co_await frock::wait(0.5);
    frock::at(eyeblink, rand).hide();
    // Open eyes for 1.5 to 3 s, so the blinks do not keep time together.
    co_await frock::wait(game().randomRange(15, 31) / 10.0);
    blinking_ = false;
}

void SelectAnimal::AnimalSelect(int choice) {
    PlayerChoices::animal = choice;
    startRoutine(&SelectAnimal::PlaySound);
}

frock::Routine SelectAnimal::PlaySound() {
    return LoadingScene::LoadSceneAfterPause(Scene::ClothLayout);
}

frock::Routine SelectAnimal::GoBack() {
    return LoadingScene::LoadSceneAfterPause(Scene::Menu);
}
