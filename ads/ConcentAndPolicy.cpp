#include "ads/ConcentAndPolicy.h"

#include <utility>

#include "ads/Consent.h"
#include "platform/engine/Context.h"
#include "platform/store/Store.h"

const frock::Registered ConcentAndPolicy::registration =
    frock::registerBehaviour<ConcentAndPolicy>("ConcentAndPolicy")
        .op("Accept", &ConcentAndPolicy::Accept)
        .op("Decline", &ConcentAndPolicy::Decline)
        .op("ShowPrivacy", &ConcentAndPolicy::ShowPrivacy)
        .op("PrivacyOkay", &ConcentAndPolicy::PrivacyOkay);

void ConcentAndPolicy::initialiseAds() {
    game().ads().initialise(personalisedAdsAgreed(game().store()));
}

void ConcentAndPolicy::start() {
    // Whether the panel was answered is read before the menu's own start
    // rewrites "ConsentSet"; the service is started after it (update()), so
    // the network is told what the menu left there, not last run's answer.
    const bool answered = game().store().hasKey("ConsentSet");
    startAdsOnFirstFrame = answered;
    consentPanel.setActive(!answered);
}

void ConcentAndPolicy::update() {
    if (std::exchange(startAdsOnFirstFrame, false)) initialiseAds();
}

void ConcentAndPolicy::answer(int agreed) {
    game().store().setInt("ConsentSet", agreed);
    consentPanel.hide();
    initialiseAds();
}

void ConcentAndPolicy::ShowPrivacy() {
    privacyPanel.show();
}

void ConcentAndPolicy::PrivacyOkay() {
    privacyPanel.hide();
}
