#include "ads/ConcentAndPolicy.h"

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
    const bool answered = game().store().hasKey("ConsentSet");
    if (answered) initialiseAds();
    if (frock::Object* panel = consentPanel.get()) panel->setActive(!answered);
}

void ConcentAndPolicy::answer(int agreed) {
    game().store().setInt("ConsentSet", agreed);
    if (frock::Object* panel = consentPanel.get()) panel->setActive(false);
    initialiseAds();
}

void ConcentAndPolicy::ShowPrivacy() {
    if (frock::Object* panel = privacyPanel.get()) panel->setActive(true);
}

void ConcentAndPolicy::PrivacyOkay() {
    if (frock::Object* panel = privacyPanel.get()) panel->setActive(false);
}
