/*
 * Gives a run a second thread that can end it when the main thread cannot. SIGINT and SIGTERM are
 * blocked everywhere and read from a signalfd, so they reach the watch() loop as data to poll for,
 * next to an eventfd the destructor uses to stop the loop. The main thread leaves its progress in
 * atomics, and the trace and scene name under mutex_. Each way of ending a run goes through end(),
 * which finishes the trace if it still can and then calls exit_.
 */
#include "platform/driver/RunWatch.h"

#include <SDL.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/Trace.h"

namespace frock::driver {

namespace {
// The mask and the descriptor must use the same set: a signal that is not blocked takes its
// default action instead of waiting to be read.
sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// How long the watch waits for the trace's writer before it gives up on
// adding the last lines.
constexpr std::chrono::milliseconds kTraceWait{500};
}  // namespace

void RunWatch::blockStopSignals() {
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // SDL reads this hint as it starts its event handling, so it has to be set before SDL is
    // initialised.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

RunWatch::RunWatch(Times times, Exit exit) : times_(times), exit_(std::move(exit)) {
    // _exit skips destructors and atexit handlers, which could wait on the very thread that is
    // stuck.
    if (!exit_) exit_ = [](int status) { ::_exit(status); };
    // The signals stay blocked in the thread that made the watch; one that
    // came before it waits, pending, for the descriptor to read it.
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signalFd_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    // Set before the thread starts, so the loop never measures from the initial 0.
    lastStep_ = Clock::now().time_since_epoch().count();
    if (signalFd_ < 0 || wakeFd_ < 0)
        std::cerr << "frockshop: cannot watch for signals; Ctrl-C will not end a stuck run\n";
    else
        thread_ = std::thread([this] { watch(); });
}

RunWatch::~RunWatch() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
        // The join comes before the closes: the loop must not poll a descriptor number that may
        // already belong to something else.
        thread_.join();
    }
    if (signalFd_ >= 0) ::close(signalFd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void RunWatch::watchTrace(Trace* trace) {
    std::lock_guard lock(mutex_);
    trace_ = trace;
}

void RunWatch::sceneIs(const std::string& name) {
    std::lock_guard lock(mutex_);
    scene_ = name;
}

// Takes no lock, so a step never waits while end() holds mutex_ to finish the trace.
void RunWatch::stepped(bool driven) {
    lastStep_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    driven_.store(driven, std::memory_order_relaxed);
}

// Waits for an end() already busy with the trace; once this returns the watch no longer touches
// it, and the caller may destroy it.
void RunWatch::runFinished() {
    std::lock_guard lock(mutex_);
    finished_ = true;
    trace_ = nullptr;
}

void RunWatch::watch() {
    std::optional<Clock::time_point> signalledAt;
    for (;;) {
        const auto now = Clock::now();
        std::optional<Clock::time_point> due;
        if (signalledAt) due = *signalledAt + times_.grace;
        bool stallWatched = false;
        {
            std::lock_guard lock(mutex_);
            stallWatched = driven_.load() && !finished_;
        }
        if (stallWatched) {
            const Clock::time_point stallAt =
                Clock::time_point(Clock::duration(lastStep_.load())) + times_.stall;
            due = due ? std::min(*due, stallAt) : stallAt;
        }
        int timeout = -1;
        if (due) {
            // Rounded up: with 0.4 ms left, rounding down would give 0 and spin until the
            // deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - now);
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
        }
        pollfd fds[2] = {{signalFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        // An interrupted poll leaves revents at zero, so the loop falls through to the deadline
        // checks.
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR) return;
        if (fds[1].revents & POLLIN) return;
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            if (::read(signalFd_, &info, sizeof info) == sizeof info) {
                const int sig = static_cast<int>(info.ssi_signo);
                if (signalledAt) {
                    // The status uses the first signal even if the second differs: SIGINT (2)
                    // gives 130, SIGTERM (15) gives 143.
                    end(128 + signal_.load(), "a second signal: ended at once", "stopped",
                        signal_.load());
                    return;
                }
                signal_ = sig;
                signalledAt = Clock::now();
            }
        }
        // The clock is read again because the poll may have slept for a long time since `now`.
        const auto after = Clock::now();
        if (signalledAt && after >= *signalledAt + times_.grace) {
            end(128 + signal_.load(),
                "stopped by signal " + std::to_string(signal_.load()) +
                    ", and the game did not end within " + std::to_string(times_.grace.count()) +
                    " ms: ended from outside",
                "stopped", signal_.load());
            return;
        }
        const auto sinceStep =
            after - Clock::time_point(Clock::duration(lastStep_.load(std::memory_order_relaxed)));
        std::optional<std::string> stuck;
        {
            std::lock_guard lock(mutex_);
            if (driven_.load() && !finished_ && sinceStep >= times_.stall)
                stuck =
                    "no scene change for " +
                    std::to_string(
                        std::chrono::duration_cast<std::chrono::seconds>(times_.stall).count()) +
                    " s in " + scene_ + ": the run is stuck (the game has not finished a frame)";
        }
        // Called only after the lock is released, since end() takes mutex_ itself and a std::mutex
        // cannot be locked twice by one thread.
        if (stuck) {
            end(1, *stuck, "error", 0);
            return;
        }
    }
}

void RunWatch::end(int status, const std::string& text, const char* ev, int signal) {
    std::cerr << "frockshop: " << text << '\n';
    {
        std::lock_guard lock(mutex_);
        if (trace_ && !finished_) {
            nlohmann::json fields =
                signal ? nlohmann::json{{"signal", signal}} : nlohmann::json{{"text", text}};
            if (!trace_->finishFromOutside({{ev, fields}, {"quit", nlohmann::json::object()}},
                                           kTraceWait))
                std::cerr << "frockshop: the trace could not be finished: its writer is stuck\n";
        }
    }
    // Outside the lock, because an exit_ given by a test may return.
    exit_(status);
}

}  // namespace frock::driver
