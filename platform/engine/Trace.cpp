#include "platform/engine/Trace.h"

#include <cmath>
#include <iostream>

namespace frock {

bool Trace::open(const std::string& path) {
    path_ = path;
    out_.open(path, std::ios::out | std::ios::trunc);
    return out_.is_open();
}

void Trace::checkWritten() {
    if (out_ || failed_) return;
    failed_ = true;
    std::cerr << "frockshop: cannot write the trace to " << path_ << '\n';
}

void Trace::event(const std::string& ev, nlohmann::json fields) {
    if (!out_.is_open()) return;
    auto [t, frame] = clock_ ? clock_() : std::pair<double, std::int64_t>{0.0, 0};
    nlohmann::json line = nlohmann::json::object();
    // Rounded to the microsecond so traces compare equal across machines.
    line["t"] = std::round(t * 1e6) / 1e6;
    line["frame"] = frame;
    line["ev"] = ev;
    for (auto& [k, v] : fields.items()) line[k] = v;
    // Texts come from files, scripts and folder names: a byte that is not
    // UTF-8 is written as U+FFFD rather than ending the run.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    checkWritten();
}

void Trace::flush() {
    if (!out_.is_open()) return;
    out_.flush();
    checkWritten();
}

}  // namespace frock
