#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/driver/BuiltInPlayer.h"
#include "platform/driver/RunMode.h"

namespace frock::driver {

// The built-in player's runs: each goes from the first scene all the way
// round the game, and is whole when it comes back to a scene it has played
// (the loading screen aside), or at a scene with no player; the next starts
// afresh. A scene it is led to that does not open fails the run.
class PlayerRuns : public RunMode {
  public:
    PlayerRuns(int runs, std::uint64_t seed) : runsLeft_(runs), player_(seed) {}

    bool between(RunControls& run) override;
    bool driven() const override { return true; }
    void sceneStarted(const std::string& name) override { startedScene_ = name; }

  private:
    // Ends this run: false once none is left.
    bool nextRun(RunControls& run);

    int runsLeft_;
    BuiltInPlayer player_;
    std::string startedScene_;
    std::set<std::string> playedThisRun_;
    int failuresSeen_ = 0;
};

}  // namespace frock::driver
