/*
 * Appends one JSON object per line to the trace file, with each write made under `mutex_`. `event`
 * asks the clock for a stamp and passes it to `write`, which remembers it so that
 * `finishFromOutside` can stamp its closing lines without calling the clock.
 */
#include "platform/engine/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>

namespace frock {

bool Trace::open(const std::string& path) {
    std::lock_guard lock(mutex_);
    path_ = path;
    errno = 0;
    out_.open(path, std::ios::out | std::ios::trunc);
    if (out_.is_open()) return true;
    failed_ = true;
    std::cerr << "frockshop: cannot write the trace to " << path_;
    if (errno != 0) std::cerr << ": " << std::strerror(errno);
    std::cerr << '\n';
    return false;
}

// Called with the lock held. `failed_` stays set once raised, so a full disk is reported once and
// not for each line.
void Trace::checkWritten() {
    if (out_ || failed_) return;
    failed_ = true;
    std::cerr << "frockshop: cannot write the trace to " << path_ << '\n';
}

void Trace::write(const std::string& ev, const nlohmann::json& fields, double t,
                  std::int64_t frame) {
    nlohmann::json line = nlohmann::json::object();
    // Rounded to the microsecond so traces compare equal across machines.
    line["t"] = std::round(t * 1e6) / 1e6;
    line["frame"] = frame;
    line["ev"] = ev;
    // Copied after the stamp, so a field called `t`, `frame` or `ev` replaces it.
    for (auto& [k, v] : fields.items()) line[k] = v;
    // Texts come from files, scripts and folder names: a byte that is not
    // UTF-8 is written as U+FFFD rather than ending the run.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    checkWritten();
    lastT_ = t;
    lastFrame_ = frame;
}

void Trace::event(const std::string& ev, nlohmann::json fields) {
    std::lock_guard lock(mutex_);
    if (!out_.is_open() || closed_) return;
    // The clock runs under the lock, which is not recursive: it must not call back into this
    // trace.
    auto [t, frame] = clock_ ? clock_() : std::pair<double, std::int64_t>{0.0, 0};
    write(ev, fields, t, frame);
}

void Trace::flush() {
    std::lock_guard lock(mutex_);
    if (!out_.is_open() || closed_) return;
    out_.flush();
    checkWritten();
}

bool Trace::finishFromOutside(const std::vector<Event>& last, std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_, wait);
    if (!lock.owns_lock() || !out_.is_open() || closed_) return false;
    for (const auto& [ev, fields] : last) write(ev, fields, lastT_, lastFrame_);
    out_.flush();
    checkWritten();
    // The stream stays open, so this flag is what makes later `event` and `flush` calls return
    // early.
    closed_ = true;
    return !failed_;
}

}  // namespace frock
