#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The advertising service's object: its identifiers with the network are
// set in the scene file. The first one made lives for the whole run; a copy
// in a later scene removes itself at once, so all calls reach one service.
class AdsManager : public frock::Behaviour {
  public:
    std::string applicationId;
    std::string bannerUnitId;
    std::vector<std::string> interstitialUnitIds;

    static frock::BehaviourRef<AdsManager> instance;

    void bind(frock::Fields& f) override {
        f("applicationId", applicationId);
        f("bannerUnitId", bannerUnitId);
        f("interstitialUnitIds", interstitialUnitIds);
    }
    void awake() override;

    static const frock::Registered registration;
};
