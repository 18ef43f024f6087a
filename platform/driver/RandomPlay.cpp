#include "platform/driver/RandomPlay.h"

#include "platform/driver/Monkey.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Trace.h"

namespace frock::driver {

RandomPlay::RandomPlay(int sessions, int events, std::uint64_t seed, std::vector<int> gotoNumbers)
    : sessionsLeft_(sessions),
      events_(events),
      eventsLeft_(events),
      gotoNumbers_(std::move(gotoNumbers)),
      player_(seed) {
    dice_.reseed(seed ^ 0x6d6f6e6bULL);
}

void RandomPlay::nextSession(RunControls& run) {
    run.freshRun();
    player_.startAfresh();
}

void RandomPlay::handOver(RunControls& run) {
    // The child has had its go: the built-in player must finish the scene
    // from wherever it was left.
    Engine& engine = run.engine();
    handedOver_ = true;
    changesAtHandover_ = run.sceneChanges();
    run.watchFromNow();
    engine.input().push(Input::Kind::Release, engine.input().pointer());
    engine.trace().event("monkey_handover", {{"scene", engine.activeSceneName()}});
    if (!player_.play(run, engine.activeSceneName())) changesAtHandover_ = -1;  // nothing to finish
}

bool RandomPlay::between(RunControls& run) {
    Engine& engine = run.engine();
    if (engine.app().quitRequested()) {
        engine.app().clearQuit();
        engine.trace().event("monkey_restart");
        nextSession(run);
        return true;
    }
    // As with the built-in player's runs, a session is as far as the game
    // goes once the next scene cannot be opened.
    const bool noFurther = handedOver_ && engine.sceneFailures() != failuresSeen_;
    failuresSeen_ = engine.sceneFailures();
    if (noFurther || (handedOver_ && run.sceneChanges() != changesAtHandover_)) {
        engine.trace().event("monkey_session_end", {{"scene", engine.activeSceneName()}});
        if (--sessionsLeft_ <= 0) return false;
        nextSession(run);
        eventsLeft_ = events_;
        handedOver_ = false;
        return true;
    }
    if (run.busy()) return true;
    if (handedOver_) {
        player_.lookAgainWhenIdle(run);
        return true;
    }
    if (eventsLeft_ > 0) {
        --eventsLeft_;
        run.play(Monkey::event(dice_, engine, gotoNumbers_).commands());
        return true;
    }
    handOver(run);
    return true;
}

}  // namespace frock::driver
