#include "platform/driver/PlayerRuns.h"

#include <utility>

#include "platform/driver/Autoplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Trace.h"

namespace frock::driver {

bool PlayerRuns::nextRun(RunControls& run) {
    if (--runsLeft_ <= 0) return false;
    run.freshRun();
    startedScene_.clear();
    playedThisRun_.clear();
    player_.startAfresh();
    return true;
}

bool PlayerRuns::between(RunControls& run) {
    Engine& engine = run.engine();
    if (engine.sceneFailures() != failuresSeen_) {
        failuresSeen_ = engine.sceneFailures();
        return run.failRun("the run cannot go on from " + engine.activeSceneName() + ": " +
                           engine.lastSceneError());
    }
    if (startedScene_.empty()) {
        player_.lookAgainWhenIdle(run);
        return true;
    }
    const std::string scene = std::exchange(startedScene_, {});
    if (!Autoplay::instance().passing(scene) && !playedThisRun_.insert(scene).second) {
        // Back at a scene the run has played: it has gone all the way round.
        engine.trace().event("run_complete", {{"scene", scene}});
        return nextRun(run);
    }
    if (player_.play(run, scene)) return true;
    // A scene with no player of its own is as far as the built-in player goes.
    return nextRun(run);
}

}  // namespace frock::driver
