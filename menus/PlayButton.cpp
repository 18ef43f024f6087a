#include "menus/PlayButton.h"

#include <filesystem>
#include <system_error>

#include "core/LoadingScene.h"
#include "menus/ExitPopUp.h"
#include "platform/engine/AppIdentity.h"
#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"
#include "platform/store/Store.h"

frock::ObjectRef PlayButton::bgMusic;

const frock::Registered PlayButton::registration =
    frock::registerBehaviour<PlayButton>("PlayButton")
        .op("PlayButtonClicked", &PlayButton::PlayButtonClicked)
        .op("RateUsButtonClicked", &PlayButton::RateUsButtonClicked)
        .op("PrivacyPolicyButton", &PlayButton::PrivacyPolicyButton)
        .op("PrivacyPolicy", &PlayButton::PrivacyPolicy)
        .routine("PlaySound", &PlayButton::PlaySound)
        .stat("bgMusic", &PlayButton::bgMusic);

void PlayButton::start() {
    // The music of an earlier visit gives way to this visit's, so exactly one
    // plays on through the scenes that follow.
    if (bgMusic != bgMusicInstance) bgMusic.remove();
    bgMusic = bgMusicInstance;
    if (frock::Object* music = bgMusic.get()) music->keepAcrossScenes();
    // The buttons roll in from either side, turning opposite ways.
    tweens().rotateBy(playButton.ref(), -360, 1).loops(3);
    tweens().move(playButton.ref(), {-0.3f, -1.95f, 0}, kRollInSeconds);
    tweens().rotateBy(rateButton.ref(), 360, 1).loops(3);
    tweens().move(rateButton.ref(), {0.37f, -2.49f, 0}, kRollInSeconds);
}

void PlayButton::RateUsButtonClicked() {
    // The scene may name another game's page; left empty it is this game's own.
    game().openUrl(frock::softwareCentreLink(rateUsLink.empty() ? frock::appId() : rateUsLink));
}

void PlayButton::setPageOpen(bool open) {
    privacyPage.setActive(open);
    playButton.setInteractable(!open);
    rateButton.setInteractable(!open);
    // The back key must not open the exit dialog over the page.
    ExitPopUp::exitboxcheck = !open;
    privacyButton.setInteractable(!open);
}

void PlayButton::PrivacyPolicyButton() {
    // The folder this run really keeps them in, wherever the desktop or the
    // command line put it: a path, never translated.
    if (frock::Text* t = storeFolder.get()) {
        std::error_code ec;
        const auto folder = game().store().file().parent_path();
        const auto full = std::filesystem::absolute(folder, ec);
        t->text = (ec ? folder : full).lexically_normal().string();
    }
    setPageOpen(true);
}

void PlayButton::PrivacyPolicy() {
    setPageOpen(false);
}

frock::Routine PlayButton::PlaySound() {
    co_await frock::wait(1.0);
    LoadingScene::LoadScene(Scene::AnimalSelection);
}
