#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/driver/RunWatch.h"
#include "platform/driver/Script.h"
#include "platform/engine/Engine.h"

namespace frock::driver {

// Plays the game frame by frame: from a script, from the built-in player,
// or (with neither) by leaving it to the player at the window.
class Driver {
  public:
    struct Hooks {
        std::string firstScene;
        std::function<void(int)> gotoScene;  // the game's own way of moving on
        // The Scene numbers a monkey may jump to: those whose scene exists.
        std::vector<int> gotoNumbers = {};
    };
    Driver(Engine& engine, Hooks hooks);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    void setScript(Script s);
    void setAutoplay(int runs, std::uint64_t seed);
    // Random play (see Monkey): each session starts at the first scene, sends
    // `events` events, then hands the scene to its built-in player, which must
    // finish it.
    void setMonkey(int sessions, int events, std::uint64_t seed);
    void setMaxTime(std::optional<double> seconds) { maxTime_ = seconds; }

    // Runs until the game quits, the script or autoplay ends, time is up, a
    // signal comes, or a driven run stalls. Returns the process exit
    // code: 0, or non-zero when a script line failed, the trace could not be
    // written, the watchdog ended the run, a scene the built-in player was
    // led to did not open, or a signal stopped it.
    //
    // A run of the built-in player goes from the first scene all the way
    // round the game: it is whole when it comes back to a scene it has
    // played (the loading screen aside), or at a scene with no player, and
    // the next starts afresh.
    int run();

    // The watch whose stop signal ends the loop after the frame it is in
    // (the run finishes its trace as at any end), and which is told of every
    // step, so a main thread stuck in one is seen from outside.
    void watchWith(RunWatch& watch) { watch_ = &watch; }

    // A driven run with no scene change for this long (unscaled) is stuck.
    static constexpr double kWatchdogSeconds = 120;
    // A built-in player whose commands have all run while its scene stays
    // looks again and plays on from what it sees, after this long (unscaled).
    static constexpr double kReplanSeconds = 8;

    // One step of the loop: runs commands due between frames, then one frame.
    // False once the run is over.
    bool step();

    // Where a REF lands, or null (tests use these).
    Object* resolve(const Ref& ref) const;
    std::optional<Vec2> screenPointOf(const Ref& ref, Vec2 offset) const;

  private:
    // Ends the run's trace and gives the exit code run() returns.
    int finishRun();
    struct Active {
        Command cmd;
        int frame = 0;
        Vec2 from;  // finger start, screen
        Vec2 target;
        Vec3 centre;
        float radius = 0, startAngle = 0;
    };
    bool runBetweenFrames();
    bool watchdog();
    // A script or the built-in player plays: a run that stalls is stuck.
    bool driven() const;
    int stopSignal() const { return watch_ ? watch_->stopSignal() : 0; }
    // Asks the built-in player of the scene on screen for its commands; false
    // if the scene has none.
    bool plan(const std::string& scene);
    void replanWhenIdle();
    bool monkeyStep();
    // One step of the built-in player's runs: false once they are over.
    bool autoplayStep();
    // Ends the runs with an error line: false, for the step to return.
    bool failRun(const std::string& text);
    void freshRun();
    void begin(Command c);
    void feed();
    void stateEvent();
    void inspectEvent(const Command& c);
    void error(const Command& c, const std::string& what);
    void sceneStarted(const std::string& name);
    Vec2 worldToScreen(Vec3 w) const;
    Vec3 screenToWorld(Vec2 s) const;

    Engine& engine_;
    Hooks hooks_;
    std::deque<Command> queue_;
    std::optional<Active> active_;
    bool scripted_ = false;
    bool done_ = false;
    int runsLeft_ = 0;
    bool autoplay_ = false;
    Random choices_;
    std::optional<double> maxTime_;
    std::string startedScene_;
    std::set<std::string> playedThisRun_;
    int failuresSeen_ = 0;
    int scriptErrors_ = 0;
    double idleSince_ = -1;
    bool monkey_ = false;
    int sessionsLeft_ = 0;
    int events_ = 0;
    int eventsLeft_ = 0;
    bool handedOver_ = false;
    long sceneChanges_ = 0;
    long changesAtHandover_ = 0;
    Random dice_;
    double lastSceneChange_ = 0;
    bool stalled_ = false;
    bool failed_ = false;
    RunWatch* watch_ = nullptr;
};

}  // namespace frock::driver
