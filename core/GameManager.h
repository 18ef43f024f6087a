#pragma once

#include "platform/scene/Registry.h"

// The run-wide advertising flags. They live for the whole run and are never
// saved.
class GameManager {
  public:
    // An interstitial is due at the end of the next loading screen.
    static bool showAds;
    // The main menu has asked the advertising service to start.
    static bool mobAdsInitialized;
    // The menu shows its privacy popup while no consent is stored.
    static bool showPopUp;
    // The game has hidden the banner.
    static bool isBannerHide;

    static const frock::Registered registration;
};
