#pragma once

#include <cstdint>
#include <vector>

#include "platform/driver/BuiltInPlayer.h"
#include "platform/driver/RunMode.h"

namespace frock::driver {

// Random play (see Monkey): each session starts at the first scene, sends
// its events, then hands the scene to the built-in player, which must
// finish it; the session ends when the scene changes. The child may well
// find the exit dialog's yes: the game ends as it should and starts again
// for the rest of the session.
class RandomPlay : public RunMode {
  public:
    RandomPlay(int sessions, int events, std::uint64_t seed, std::vector<int> gotoNumbers);

    bool between(RunControls& run) override;
    // Only the built-in player's part is driven: the child's may well stand still.
    bool driven() const override { return handedOver_; }
    bool endsOnQuit() const override { return false; }

  private:
    void nextSession(RunControls& run);
    void handOver(RunControls& run);

    int sessionsLeft_;
    int events_;
    int eventsLeft_;
    std::vector<int> gotoNumbers_;
    Random dice_;
    BuiltInPlayer player_;
    bool handedOver_ = false;
    long changesAtHandover_ = 0;
    int failuresSeen_ = 0;
};

}  // namespace frock::driver
