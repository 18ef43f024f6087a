#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The consent panel: whether advertisements may be personalised.
class ConcentAndPolicy : public frock::Behaviour {
  public:
    frock::ObjectRef consentPanel;
    frock::ObjectRef privacyPanel;

    void bind(frock::Fields& f) override {
        f("consentPanel", consentPanel);
        f("privacyPanel", privacyPanel);
    }
    void start() override;
    void update() override;

    void Accept() { answer(1); }
    void Decline() { answer(0); }
    void ShowPrivacy();
    void PrivacyOkay();

    static const frock::Registered registration;

  private:
    void answer(int agreed);
    void initialiseAds();

    // Every behaviour of the scene starts before any first update.
    bool startAdsOnFirstFrame = false;
};
