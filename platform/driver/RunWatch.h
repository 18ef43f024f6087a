#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace frock {
class Trace;
}

namespace frock::driver {

struct RunWatchTimes {
    std::chrono::milliseconds grace{5000};     // from a signal to ending the run from outside
    std::chrono::milliseconds stall{120'000};  // a driven run's step at most
};

// Watches a run from a thread of its own, so that the run ends even while
// its main thread is stuck (an open that blocks, a frame that never returns):
//  - SIGINT and SIGTERM come here, never to a handler: the main thread sees
//    stopSignal() between frames and ends the run with its trace finished.
//    One that has not done so within the grace time is ended from here: the
//    trace finished as far as it safely can be, and the process exits with
//    128 + the signal. A second signal ends it at once.
//  - a driven run whose main thread has not finished a step for the stall
//    time is stuck. Its game time stands still too, so the driver's own
//    check of game time would never come: it is ended from here, status 1.
class RunWatch {
  public:
    using Times = RunWatchTimes;
    // Ends the process with a status; a test gives one of its own.
    using Exit = std::function<void(int status)>;

    // Blocks SIGINT and SIGTERM in the calling thread, and so in every thread
    // started after it, libraries' own included, and asks SDL to install no
    // handler for them. First thing in main: from then on no signal is lost
    // to a handler or a thread that does not end the run.
    static void blockStopSignals();

    explicit RunWatch(Times times = {}, Exit exit = {});
    ~RunWatch();
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    // The signal that asked for the run to stop, or 0.
    int stopSignal() const { return signal_.load(); }

    // The trace to finish should the run be ended from here; it must outlive
    // the watch or be followed by runFinished().
    void watchTrace(Trace* trace);
    // The scene on screen, for the line that says where a run got stuck.
    void sceneIs(const std::string& name);
    // The main thread has finished a step; `driven`: a script or the built-in
    // player plays, and a stall ends the run (a child at the window may leave
    // the game as long as it likes).
    void stepped(bool driven);
    // The main thread has finished the trace itself: the watch writes
    // nothing more, though a signal still ends a process stuck on its way out.
    void runFinished();

  private:
    using Clock = std::chrono::steady_clock;
    void watch();
    void end(int status, const std::string& text, const char* ev, int signal);

    Times times_;
    Exit exit_;
    std::atomic<int> signal_{0};
    std::atomic<bool> driven_{false};
    std::atomic<Clock::rep> lastStep_{0};
    std::mutex mutex_;  // guards the trace and the scene name
    Trace* trace_ = nullptr;
    bool finished_ = false;
    std::string scene_;
    int signalFd_ = -1;
    int wakeFd_ = -1;
    std::thread thread_;
};

}  // namespace frock::driver
