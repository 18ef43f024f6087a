#include "platform/driver/InterstitialCloser.h"

#include "platform/ads/OfflineAdService.h"
#include "platform/engine/Engine.h"

namespace frock::driver {

Plan closeShownInterstitial(Engine& engine) {
    const auto* offline = dynamic_cast<const OfflineAdService*>(&engine.adBackend());
    if (!offline || !offline->interstitialShowing()) return {};
    const Camera& cam = engine.camera();
    const Vec3 at = cam.screenToWorld(
        OfflineAdService::closeButtonCentre(cam.screenWidth(), cam.screenHeight()));
    // A child looks at the advert for a moment before finding the cross.
    Plan close;
    close.wait(1).pressAt(at.xy()).release();
    return close;
}

}  // namespace frock::driver
