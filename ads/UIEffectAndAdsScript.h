#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// Starts advertising when the main menu opens and keeps the menu behind the
// privacy popup until it has been accepted once. In other scenes only its
// advertising steps run.
class UIEffectAndAdsScript : public frock::Behaviour {
  public:
    frock::ObjectRef personalizeObjectPopUp;
    std::vector<frock::ObjectRef> UIButtons;
    bool showBannerAd = false;
    bool showConsoliAds = false;
    frock::ObjectRef exitPopUp;
    std::string websiteLink;
    frock::ObjectRef websiteButton;

    void bind(frock::Fields& f) override {
        f("personalizeObjectPopUp", personalizeObjectPopUp);
        f("UIButtons", UIButtons);
        f("showBannerAd", showBannerAd);
        f("showConsoliAds", showConsoliAds);
        f("exitPopUp", exitPopUp);
        f("websiteLink", websiteLink);
        f("websiteButton", websiteButton);
    }
    // A popup that held game time gives it back if its scene ends first.
    ~UIEffectAndAdsScript() override;
    void start() override;

    void PrivacyPolicyPopUpButtonPressed();
    void PrivacyPolicyButtonPressed();
    void WebsiteButtonPressed();

    const std::vector<int>& hiddenBeforehand() const { return buttonsWhichAreFalse; }

    // The privacy popup comes this long after the menu opens.
    static constexpr double kPopUpAfter = 1;

    static const frock::Registered registration;

  private:
    bool holdingTime_ = false;
    frock::Routine StopAnimations();
    void noteButtonsHiddenByScene();
    void hideMenuButtons();
    void restoreMenuButtons();
    void muteOtherSounds();
    void unmuteSounds();

    // The sources the popup muted, with the volume each had.
    std::vector<std::pair<frock::SoundRef, float>> audios;
    std::vector<int> buttonsWhichAreFalse;
};
