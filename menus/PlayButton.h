#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The main menu's play, rate and privacy buttons, and the one background
// music that plays on through every scene.
class PlayButton : public frock::Behaviour {
  public:
    frock::ButtonRef playButton;
    frock::ButtonRef rateButton;
    frock::ObjectRef privacyPage;
    frock::TextRef storeFolder;  // on the privacy page: the folder the settings are kept in
    frock::ButtonRef privacyButton;
    frock::ObjectRef bgMusicInstance;
    std::string rateUsLink;  // the application id whose software centre page the rate button opens

    // The music kept alive from the latest visit to the menu.
    static frock::ObjectRef bgMusic;

    // The play and rate buttons roll in for this long before they stand still.
    static constexpr float kRollInSeconds = 1.5f;

    void bind(frock::Fields& f) override {
        f("sb", playButton);
        f("ru", rateButton);
        f("pp", privacyPage);
        f("storeFolder", storeFolder);
        f("ppb", privacyButton);
        f("bgMusicInstance", bgMusicInstance);
        f("rateUsLink", rateUsLink);
    }
    void start() override;

    void PlayButtonClicked() { startRoutine(&PlayButton::PlaySound); }
    void RateUsButtonClicked();
    void PrivacyPolicyButton();
    void PrivacyPolicy();

    static const frock::Registered registration;

  private:
    frock::Routine PlaySound();
    void setPageOpen(bool open);
};
