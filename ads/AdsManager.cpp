#include "ads/AdsManager.h"

#include <utility>

#include "platform/engine/Context.h"

frock::BehaviourRef<AdsManager> AdsManager::instance;

const frock::Registered AdsManager::registration =
    frock::registerBehaviour<AdsManager>("AdsManager").stat("instance", &AdsManager::instance);

void AdsManager::awake() {
    if (instance && instance.get() != this) {
        object().remove();
        return;
    }
    instance = this;
    object().keepAcrossScenes();
    // A real network's kit reads these from its own configuration; ours
    // takes them from here. A field left empty keeps the house default.
    frock::AdUnits units;
    if (!applicationId.empty()) units.applicationId = applicationId;
    if (!bannerUnitId.empty()) units.bannerUnit = bannerUnitId;
    units.interstitialUnits = interstitialUnitIds;
    game().ads().configure(std::move(units));
}
