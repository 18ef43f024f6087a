#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace frock {

// A Timed routine: a coroutine that runs on the main thread between waits
// of game time. `co_await wait(s)` hands control back to the scheduler,
// which resumes it once s seconds of scaled time have gone by.
class Routine {
  public:
    struct promise_type {
        double waitLeft = 0;
        bool waiting = false;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

  private:
    Handle h_;
};

struct Wait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitLeft = seconds;
        h.promise().waiting = true;
    }
    void await_resume() const noexcept {}
};

inline Wait wait(double seconds) {
    return Wait{seconds};
}

}  // namespace frock
