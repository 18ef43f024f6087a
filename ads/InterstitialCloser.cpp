#include "ads/InterstitialCloser.h"

#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/ads/OfflineAdService.h"

std::string closeShownInterstitial(frock::Engine& engine) {
    auto* offline = dynamic_cast<frock::OfflineAdService*>(&engine.adBackend());
    if (!offline || !offline->interstitialShowing()) return {};
    const frock::Camera& cam = engine.camera();
    const frock::Vec3 at = cam.screenToWorld(
        frock::OfflineAdService::closeButtonCentre(cam.screenWidth(), cam.screenHeight()));
    std::ostringstream s;
    // A child looks at the advert for a moment before finding the cross.
    s << "wait 1\npress " << at.x << ' ' << at.y << "\nrelease\n";
    return s.str();
}
