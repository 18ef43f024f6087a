#pragma once

#include <string>

namespace frock {

// The advertising service seam. The game calls these and uses no result;
// a real network's kit plugs in behind it.
class AdService {
public:
    virtual ~AdService() = default;
    virtual void initialise(bool consentGiven) = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void showInterstitial() = 0;
    // Once a frame on the main thread, for a service that shows things.
    virtual void update(float /*unscaledDelta*/) {}
};

// Shows nothing, ever.
class NullAdService : public AdService {
public:
    void initialise(bool) override {}
    void showBanner() override {}
    void hideBanner() override {}
    void showInterstitial() override {}
};

}  // namespace frock
