#include "platform/engine/Trace.h"

#include <cmath>

namespace frock {

bool Trace::open(const std::string& path) {
    out_.open(path, std::ios::out | std::ios::trunc);
    return out_.is_open();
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
    out_ << line.dump() << '\n';
}

}  // namespace frock
