#include "menus/SelectAnimal.h"

#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "platform/engine/Context.h"

int SelectAnimal::number = 0;

const frock::Registered SelectAnimal::registration =
    frock::registerBehaviour<SelectAnimal>("SelectAnimal")
        .op("AnimalSelect", &SelectAnimal::AnimalSelect)
        .op("ReturnToMainMenu", &SelectAnimal::ReturnToMainMenu)
        .routine("blink", &SelectAnimal::blink)
        .routine("PlaySound", &SelectAnimal::PlaySound)
        .routine("GoBack", &SelectAnimal::GoBack)
        .stat("number", &SelectAnimal::number);

void SelectAnimal::start() {
    frock::Context& e = game();
    number = 0;
    e.camera().aspect = 1.5f;
    if (GameManager::isBannerHide) {
        e.ads().showBanner();
        GameManager::isBannerHide = false;
    }
    // Leaving the selection makes an interstitial due.
    GameManager::showAds = true;
    if (frock::Object* sign = s.get()) tweens().move(*sign, {0, 1.35f, 0}, 0.8f);
}

void SelectAnimal::update() {
    // One blink at a time: overlapping blinks would flash the closed eyes on
    // and off from frame to frame.
    if (!blinking_) startRoutine("blink");
}

void SelectAnimal::setBlinkShown(int index, bool shown) {
    if (index < 0 || static_cast<std::size_t>(index) >= eyeblink.size()) return;
    if (frock::Object* o = eyeblink[static_cast<std::size_t>(index)].get()) o->setActive(shown);
}

frock::Routine SelectAnimal::blink() {
    blinking_ = true;
    rand = game().randomRange(0, 3);
    // The picture this blink showed is the one it hides.
    const int shown = rand;
    setBlinkShown(shown, true);
    co_await frock::wait(0.5);
    setBlinkShown(shown, false);
    blinking_ = false;
}

void SelectAnimal::AnimalSelect(int choice) {
    number = choice;
    startRoutine("PlaySound");
}

frock::Routine SelectAnimal::PlaySound() {
    co_await frock::wait(0.5);
    LoadingScene::LoadScene(2);
}

frock::Routine SelectAnimal::GoBack() {
    co_await frock::wait(0.5);
    LoadingScene::LoadScene(0);
}
