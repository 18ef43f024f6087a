#include "ads/UIEffectAndAdsScript.h"

#include <algorithm>

#include "ads/Consent.h"
#include "core/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Context.h"
#include "platform/store/Store.h"

const frock::Registered UIEffectAndAdsScript::registration =
    frock::registerBehaviour<UIEffectAndAdsScript>("UIEffectAndAdsScript")
        .op("PrivacyPolicyPopUpButtonPressed",
            &UIEffectAndAdsScript::PrivacyPolicyPopUpButtonPressed)
        .op("PrivacyPolicyButtonPressed", &UIEffectAndAdsScript::PrivacyPolicyButtonPressed)
        .op("WebsiteButtonPressed", &UIEffectAndAdsScript::WebsiteButtonPressed)
        .routine("StopAnimations", &UIEffectAndAdsScript::StopAnimations);

namespace {
// The music and the sound manager stay audible while the popup decides.
bool keepsPlaying(const frock::Object& o) {
    return o.name() == "BGMusic" || o.name() == "SoundManager";
}
}  // namespace

UIEffectAndAdsScript::~UIEffectAndAdsScript() {
    // Left with the popup up (a jump to another scene): the rest of the run
    // would stand still, loading bars and all.
    if (holdingTime_) game().time().setTimeScale(1);
}

void UIEffectAndAdsScript::start() {
    frock::Context& e = game();
    e.input().setMultiTouch(true);
    const bool online = e.networkReachable();
    if (e.activeSceneName() == "1.MainScene") {
        if (online) {
            // Every start asks afresh: until the consent panel says yes in
            // this run, requests ask for non-personalised advertisements.
            e.store().setInt("ConsentSet", 0);
            e.ads().initialise(personalisedAdsAgreed(e.store()));
            GameManager::mobAdsInitialized = true;
        }
        noteButtonsHiddenByScene();
        hideMenuButtons();
        // Anything but a stored 0 counts as accepted, so a damaged value
        // can never lock the menu away.
        if (e.store().getInt("Consent") == 0 && GameManager::showPopUp)
            startRoutine(&UIEffectAndAdsScript::StopAnimations);
        else
            restoreMenuButtons();
    }
    GameManager::showAds = online && showConsoliAds;
    if (GameManager::mobAdsInitialized) {
        if (!showBannerAd) {
            e.ads().hideBanner();
            GameManager::isBannerHide = true;
        } else if (GameManager::isBannerHide) {
            e.ads().showBanner();
            GameManager::isBannerHide = false;
        }
    }
}

// Once, before the popup hides anything: when the privacy page asks the
// questions again the buttons are already away, and counted then as the
// scene's own they would never come back.
void UIEffectAndAdsScript::noteButtonsHiddenByScene() {
    buttonsWhichAreFalse.clear();
    for (std::size_t i = 0; i < UIButtons.size(); ++i) {
        const frock::ObjectRef& b = UIButtons[i];
        if (b && !b->activeSelf()) buttonsWhichAreFalse.push_back(static_cast<int>(i));
    }
}

void UIEffectAndAdsScript::hideMenuButtons() {
    for (const frock::ObjectRef& b : UIButtons) b.hide();
}

void UIEffectAndAdsScript::restoreMenuButtons() {
    for (std::size_t i = 0; i < UIButtons.size(); ++i) {
        const bool hiddenByScene =
            std::find(buttonsWhichAreFalse.begin(), buttonsWhichAreFalse.end(),
                      static_cast<int>(i)) != buttonsWhichAreFalse.end();
        if (!hiddenByScene) UIButtons[i].show();
    }
}

void UIEffectAndAdsScript::muteOtherSounds() {
    frock::Audio& audio = game().audio();
    for (frock::Object* o : game().activeSoundSources()) {
        if (keepsPlaying(*o)) continue;
        const bool alreadyMuted = std::any_of(audios.begin(), audios.end(),
                                              [o](const auto& a) { return a.first.object() == o; });
        if (alreadyMuted) continue;
        audios.emplace_back(frock::SoundRef(frock::ObjectRef(o)), o->sound->volume);
        audio.setVolume(*o, 0);
    }
}

void UIEffectAndAdsScript::unmuteSounds() {
    // Each muted source gets back the volume it had, not one volume for all.
    frock::Audio& audio = game().audio();
    for (const auto& [source, volume] : audios)
        if (frock::Object* o = source.object(); o && o->sound) audio.setVolume(*o, volume);
    audios.clear();
}

frock::Routine UIEffectAndAdsScript::StopAnimations() {
    co_await frock::wait(kPopUpAfter);
    muteOtherSounds();
    personalizeObjectPopUp.show();
    websiteButton.hide();
    exitPopUp.hide();
    game().time().setTimeScale(0);
    holdingTime_ = true;
}

void UIEffectAndAdsScript::PrivacyPolicyPopUpButtonPressed() {
    frock::Context& e = game();
    personalizeObjectPopUp.hide();
    websiteButton.show();
    restoreMenuButtons();
    exitPopUp.show();
    e.store().setInt("Consent", 1);
    e.time().setTimeScale(1);
    holdingTime_ = false;
    unmuteSounds();
}

void UIEffectAndAdsScript::PrivacyPolicyButtonPressed() {
    hideMenuButtons();
    personalizeObjectPopUp.show();
    exitPopUp.hide();
}

void UIEffectAndAdsScript::WebsiteButtonPressed() {
    game().openUrl(websiteLink);
}
