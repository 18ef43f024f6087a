#pragma once

#include <string>
#include <vector>

#include "platform/driver/Script.h"

namespace frock {
class Engine;
}

namespace frock::driver {

// What a kind of run may ask of the driver that runs it.
class RunControls {
  public:
    virtual Engine& engine() = 0;
    // Commands are queued, or one is under way.
    virtual bool busy() const = 0;
    // Runs these from the next frame on, in place of whatever was queued.
    virtual void play(const std::vector<Command>& commands) = 0;
    // Starts afresh from the first scene, the game's run-wide state reset.
    virtual void freshRun() = 0;
    // Ends the run with an error line; false, for the mode to return.
    virtual bool failRun(const std::string& text) = 0;
    // The scenes started so far.
    virtual long sceneChanges() const = 0;
    // The watchdog counts a stall from now.
    virtual void watchFromNow() = 0;

  protected:
    ~RunControls() = default;
};

// One kind of driven run: a script, the built-in player's runs, or random
// play. The driver asks it between frames what to do, and runs the commands
// it queues the same way whichever kind it is. With none, the player at the
// window plays.
class RunMode {
  public:
    virtual ~RunMode() = default;
    // Before the commands due between frames; false once the run is over.
    virtual bool between(RunControls& run) = 0;
    // After them, before the frame: false once there is nothing left to run.
    virtual bool goesOn(const RunControls&) const { return true; }
    // A run that stalls is stuck: the watchdog ends it.
    virtual bool driven() const = 0;
    // The game's own quit ends the run.
    virtual bool endsOnQuit() const { return true; }
    // A command that finds nothing fails the run (else it is traced as a
    // miss, for a player that looks again).
    virtual bool missFails() const { return false; }
    virtual void sceneStarted(const std::string&) {}
};

}  // namespace frock::driver
