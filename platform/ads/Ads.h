#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Input.h"

namespace frock {

class Renderer;

// The advertising service seam. The game calls these and uses no result;
// a real network's kit plugs in behind it.
// What the network knows the game by: the application id and the ad units.
struct AdUnits {
    std::string applicationId = "frockshop-house";
    std::string bannerUnit = "house-banner";
    std::vector<std::string> interstitialUnits{"house-interstitial"};
};

class AdService {
  public:
    virtual ~AdService() = default;
    // The application id and units the game was configured with; takes
    // effect for requests made from then on.
    virtual void configure(AdUnits) {}
    virtual void initialise(bool consentGiven) = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void showInterstitial() = 0;
    // Whether a shown interstitial can appear at all: there is an
    // advertising network and the device reaches it. The game promises an
    // advert only then.
    virtual bool servesAdverts() const = 0;
    // Once a frame on the main thread, for a service that shows things.
    virtual void update(float /*unscaledDelta*/) {}
    // Draws over everything else, on the main thread, when there is a screen.
    virtual void draw(Renderer&, int /*viewWidth*/, int /*viewHeight*/) {}
    // A finger event the service keeps for itself (an advert on screen takes
    // the finger); true if taken, and the game never sees it.
    virtual bool takePointer(const Input::Event&, int /*viewWidth*/, int /*viewHeight*/) {
        return false;
    }
    // The back key, pressed while the service shows something that covers
    // the game: true if it took the key (closing it as its close button does).
    virtual bool takeBackKey() { return false; }

    // Told true when an advert starts covering the game and false when it
    // has been closed, so the game can stand still meanwhile.
    void setCoverListener(std::function<void(bool)> f) { coverListener_ = std::move(f); }

  protected:
    void covering(bool covers) {
        if (coverListener_) coverListener_(covers);
    }

  private:
    std::function<void(bool)> coverListener_;
};

// Shows nothing, ever.
class NullAdService : public AdService {
  public:
    void initialise(bool) override {}
    void showBanner() override {}
    void hideBanner() override {}
    void showInterstitial() override {}
    bool servesAdverts() const override { return false; }
};

}  // namespace frock
