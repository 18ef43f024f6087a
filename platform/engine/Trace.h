#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace frock {

// The run's trace: JSON Lines, each with the time, the frame and the event.
// The main thread writes it; a watching thread may finish it while the main
// thread is stuck, so every write holds the trace's lock.
class Trace {
  public:
    using Clock = std::function<std::pair<double, std::int64_t>()>;
    using Event = std::pair<std::string, nlohmann::json>;
    // False (and said once on stderr, with the reason) when the file cannot
    // be opened for writing.
    bool open(const std::string& path);
    void setClock(Clock c) { clock_ = std::move(c); }
    bool enabled() const { return out_.is_open(); }
    void event(const std::string& ev, nlohmann::json fields = nlohmann::json::object());
    void flush();
    // The file could not be opened or a write has failed (a full disk, say).
    bool failed() const { return failed_; }

    // From another thread: writes these last events, stamped with the time
    // of the last line written (the clock belongs to the main thread), then
    // keeps the trace closed to every later write. False when the trace is
    // not open or its writer holds it for longer than `wait`: stuck in a
    // write itself, so nothing more can be added safely.
    bool finishFromOutside(const std::vector<Event>& last, std::chrono::milliseconds wait);

  private:
    void write(const std::string& ev, const nlohmann::json& fields, double t, std::int64_t frame);
    void checkWritten();
    std::string path_;
    std::ofstream out_;
    bool failed_ = false;
    bool closed_ = false;
    double lastT_ = 0;
    std::int64_t lastFrame_ = 0;
    Clock clock_;
    std::timed_mutex mutex_;
};

}  // namespace frock
