#include "platform/driver/InterstitialCloser.h"

#include <sstream>

#include "platform/ads/OfflineAdService.h"
#include "platform/driver/Autoplay.h"
#include "platform/engine/Engine.h"

namespace frock::driver {

std::vector<Command> closeShownInterstitial(Engine& engine) {
    const auto* offline = dynamic_cast<const OfflineAdService*>(&engine.adBackend());
    if (!offline || !offline->interstitialShowing()) return {};
    const Camera& cam = engine.camera();
    const Vec3 at = cam.screenToWorld(
        OfflineAdService::closeButtonCentre(cam.screenWidth(), cam.screenHeight()));
    std::ostringstream s;
    // A child looks at the advert for a moment before finding the cross.
    s << "wait 1\npress " << at.x << ' ' << at.y << "\nrelease\n";
    return commands(s.str());
}

}  // namespace frock::driver
