#include "platform/driver/BuiltInPlayer.h"

#include "platform/driver/Autoplay.h"
#include "platform/driver/InterstitialCloser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Trace.h"

namespace frock::driver {

BuiltInPlayer::BuiltInPlayer(std::uint64_t seed) {
    choices_.reseed(seed ^ 0x5eed5eedULL);
}

bool BuiltInPlayer::play(RunControls& run, const std::string& scene) {
    const ScenePlayer* p = Autoplay::instance().find(scene);
    if (!p) return false;
    Engine& engine = run.engine();
    const Plan own = (*p)(choices_, engine);
    // An interstitial the loading screen left keeps the finger: the
    // child closes it before playing the scene.
    Plan all = closeShownInterstitial(engine);
    for (const ScenePlayer& first : Autoplay::instance().beforeEveryScene())
        all.then(first(choices_, engine));
    all.then(own);
    run.play(all.commands());
    idleSince_ = -1;
    return true;
}

void BuiltInPlayer::lookAgainWhenIdle(RunControls& run) {
    if (run.busy()) {
        idleSince_ = -1;
        return;
    }
    Engine& engine = run.engine();
    const double now = engine.time().unscaledTime();
    if (idleSince_ < 0) {
        idleSince_ = now;
    } else if (now - idleSince_ >= kReplanSeconds) {
        // A press lost to something that moved under the finger: look again.
        engine.trace().event("replan", {{"scene", engine.activeSceneName()}});
        play(run, engine.activeSceneName());
    }
}

}  // namespace frock::driver
