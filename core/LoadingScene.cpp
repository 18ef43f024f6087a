#include "core/LoadingScene.h"

#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/SceneTable.h"
#include "core/ScreenFader.h"
#include "platform/engine/Context.h"
#include "platform/engine/Language.h"

int LoadingScene::SceneNumber = 0;

const frock::Registered LoadingScene::registration =
    frock::registerBehaviour<LoadingScene>("LoadingScene")
        .stat("SceneNumber", &LoadingScene::SceneNumber);

void LoadingScene::LoadScene(int sceneNumber) {
    // Stored before the context is checked, so the number is kept even when no engine is there to
    // open anything.
    SceneNumber = sceneNumber;
    frock::Context* e = frock::Context::current();
    if (!e) return;
    e->trace("load_scene", "number", sceneNumber);
    e->openSceneInBackground("LoadingScene");
}

frock::Routine LoadingScene::LoadSceneAfterPause(Scene next) {
    co_await frock::wait(kPauseBeforeLoading);
    LoadScene(next);
}

void LoadingScene::goToNextScene() {
    frock::Context& e = game();
    e.log(".....................Loading The Desired Scene.....................");
    if (const char* scene = sceneForNumber(SceneNumber)) e.openSceneInBackground(scene);
}

void LoadingScene::start() {
    frock::Context& e = game();
    LoadingBar.setFill(0);
    barFilled_ = false;
    LoadingTime = 0.6f;
    if (GameManager::mobAdsInitialized && GameManager::isBannerHide) {
        e.ads().showBanner();
        GameManager::isBannerHide = false;
    }
    // The promise of an advert only where one can appear: with no
    // advertising network, or none reachable, the due advert never shows.
    const bool advertComing = GameManager::showAds && e.ads().servesAdverts();
    numText.setActive(!advertComing);
    adsText.setActive(advertComing);
    interstitialLoaded = false;
}

void LoadingScene::update() {
    frock::Context& e = game();
    const float f = fill();
    if (f < 1.0f) {
        LoadingBar.setFill(f + LoadingTime * e.time().deltaTime());
        if (fill() * 100.0f >= 20.0f && !interstitialLoaded &&
            advertAtTwentyPercent(static_cast<Scene>(SceneNumber))) {
            e.log("Loading at 20%: an interstitial is due when this loading screen ends");
            interstitialLoaded = true;
        }
    } else if (!barFilled_) {
        barFilled_ = true;
        if (GameManager::mobAdsInitialized) {
            e.ads().hideBanner();
            GameManager::isBannerHide = true;
        }
        if (GameManager::showAds) {
            GameManager::showAds = false;
            e.ads().showInterstitial();
        }
        if (auto* fader = ScreenFader::instance.get()) fader->sceneLoaded(1);
        goToNextScene();
    }
    if (frock::Text* label = percentageText.get()) {
        // Whole percent, halves rounded away from zero; the short text stays
        // in the string's own buffer, so no frame allocates for it. Composed
        // in the player's language: the words and the number's place in it.
        char buf[64];
        // xgettext:c-format
        std::snprintf(buf, sizeof buf, frock::tr("Loading: %ld%%"), std::lround(fill() * 100.0f));
        label->text.assign(buf);
    }
}

float LoadingScene::fill() const {
    // With no bar there is nothing to wait for: the screen leaves at once.
    const frock::Image* bar = LoadingBar.get();
    return bar ? bar->fill() : 1.0f;
}
