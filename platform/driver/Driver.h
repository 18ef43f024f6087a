#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/driver/FrameSteps.h"
#include "platform/driver/RunMode.h"
#include "platform/driver/RunWatch.h"
#include "platform/driver/Script.h"
#include "platform/engine/Engine.h"

namespace frock::driver {

// Plays the game frame by frame: from a script, from the built-in player,
// by random play (each a RunMode), or with none by leaving it to the player
// at the window. It runs the commands the mode queues, one finger through
// the engine's real input path.
class Driver : private RunControls {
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

    // One of these, or none: the kind of run (see ScriptRun, PlayerRuns and
    // RandomPlay).
    void setScript(Script s);
    void setAutoplay(int runs, std::uint64_t seed);
    void setMonkey(int sessions, int events, std::uint64_t seed);
    void setMaxTime(std::optional<double> seconds) { maxTime_ = seconds; }

    // Runs until the game quits, the mode's run ends, time is up, a signal
    // comes, or a driven run stalls. Returns the process exit code: 0, or
    // non-zero when a script line failed, the trace could not be written,
    // the watchdog ended the run, a scene the built-in player was led to did
    // not open, or a signal stopped it.
    int run();

    // The watch whose stop signal ends the loop after the frame it is in
    // (the run finishes its trace as at any end), and which is told of every
    // step, so a main thread stuck in one is seen from outside.
    void watchWith(RunWatch& watch) { watch_ = &watch; }

    // A driven run with no scene change for this long (unscaled) is stuck.
    static constexpr double kWatchdogSeconds = 120;
    // One step of the loop: runs commands due between frames, then one frame.
    // False once the run is over.
    bool step();

    // Where a REF lands, or null (tests use these).
    Object* resolve(const Ref& ref) const;
    std::optional<Vec2> screenPointOf(const Ref& ref, Vec2 offset) const;

  private:
    // Ends the run's trace and gives the exit code run() returns.
    int finishRun();
#ifdef __EMSCRIPTEN__
    FrameSteps browserSteps_;  // the browser's frames to the game's steps
#endif
    struct Active {
        Command cmd;
        int frame = 0;
        Vec2 from;  // finger start, screen
        Vec2 target;
        Vec3 centre;
        float radius = 0, startAngle = 0;
    };

    // What the mode asks of the driver.
    Engine& engine() override { return engine_; }
    bool busy() const override { return active_ || !queue_.empty(); }
    void play(const std::vector<Command>& commands) override;
    void freshRun() override;
    bool failRun(const std::string& text) override;
    long sceneChanges() const override { return sceneChanges_; }
    void watchFromNow() override;

    bool driven() const { return mode_ && mode_->driven(); }
    bool runBetweenFrames();
    bool watchdog();
    int stopSignal() const { return watch_ ? watch_->stopSignal() : 0; }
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
    std::unique_ptr<RunMode> mode_;
    std::deque<Command> queue_;
    std::optional<Active> active_;
    bool done_ = false;
    std::optional<double> maxTime_;
    int scriptErrors_ = 0;
    long sceneChanges_ = 0;
    double lastSceneChange_ = 0;
    bool stalled_ = false;
    bool failed_ = false;
    RunWatch* watch_ = nullptr;
};

}  // namespace frock::driver
