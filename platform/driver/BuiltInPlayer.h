#pragma once

#include <cstdint>
#include <string>

#include "platform/driver/RunMode.h"
#include "platform/engine/App.h"

namespace frock::driver {

// The built-in player at the screen: it has the scene's own player plan its
// play from what it sees (after closing whatever the game left over the
// scene), and looks again when its moves have all run and the scene stays.
class BuiltInPlayer {
  public:
    // A player whose moves have all run while its scene stays looks again
    // after this long (unscaled).
    static constexpr double kReplanSeconds = 8;

    // Its choices come from a generator of its own, so a seed gives the
    // same game whether or not the player plays it.
    explicit BuiltInPlayer(std::uint64_t seed);

    // False if the scene has no player of its own.
    bool play(RunControls& run, const std::string& scene);
    void lookAgainWhenIdle(RunControls& run);
    // A fresh run: no idle time counts from before it.
    void startAfresh() { idleSince_ = -1; }

  private:
    Random choices_;
    double idleSince_ = -1;
};

}  // namespace frock::driver
