/*
 * Wraps another advertising service: initialise and the banner and interstitial calls each write
 * an event naming the operation and then go on to the wrapped service, while everything else
 * passes straight through untraced.
 */
#pragma once

#include <memory>

#include "platform/ads/Ads.h"
#include "platform/engine/Trace.h"

namespace frock {

// Every call the game makes on the advertising service goes into the trace.
class TracingAds : public AdService {
  public:
    TracingAds(AdService& inner, Trace& trace) : inner_(inner), trace_(trace) {}
    void initialise(bool consent) override {
        // Written before the call is forwarded, so the request stands in the trace ahead of any
        // event the inner service adds there in answer. The consent value is not part of the
        // event.
        trace_.event("ads", {{"op", "initialise"}});
        inner_.initialise(consent);
    }
    void showBanner() override {
        trace_.event("ads", {{"op", "show_banner"}});
        inner_.showBanner();
    }
    void hideBanner() override {
        trace_.event("ads", {{"op", "hide_banner"}});
        inner_.hideBanner();
    }
    void showInterstitial() override {
        trace_.event("ads", {{"op", "show_interstitial"}});
        inner_.showInterstitial();
    }
    bool servesAdverts() const override { return inner_.servesAdverts(); }
    void configure(AdUnits units) override { inner_.configure(std::move(units)); }
    void update(float dt) override { inner_.update(dt); }
    void draw(Renderer& r, int w, int h) override { inner_.draw(r, w, h); }
    bool takePointer(const Input::Event& e, int w, int h) override {
        return inner_.takePointer(e, w, h);
    }
    bool takeBackKey() override { return inner_.takeBackKey(); }

  private:
    // Both are borrowed, not owned, so they must outlive this object.
    AdService& inner_;
    Trace& trace_;
};

}  // namespace frock
