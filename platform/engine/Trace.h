#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace frock {

// The run's trace: JSON Lines, each with the time, the frame and the event.
class Trace {
  public:
    using Clock = std::function<std::pair<double, std::int64_t>()>;
    bool open(const std::string& path);
    void setClock(Clock c) { clock_ = std::move(c); }
    bool enabled() const { return out_.is_open(); }
    void event(const std::string& ev, nlohmann::json fields = nlohmann::json::object());
    void flush();
    // A write has failed (a full disk, say); said once on stderr.
    bool failed() const { return failed_; }

  private:
    void checkWritten();
    std::string path_;
    std::ofstream out_;
    bool failed_ = false;
    Clock clock_;
};

}  // namespace frock
