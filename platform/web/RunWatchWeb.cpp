// The browser's run watch: a page gets no signals, and a page stuck in a
// frame is the browser's to end (it offers to), so there is nothing to watch.
#include "platform/driver/RunWatch.h"

namespace frock::driver {

void RunWatch::blockStopSignals() {}

RunWatch::RunWatch(Times times, Exit exit) : times_(times), exit_(std::move(exit)) {}

RunWatch::~RunWatch() = default;

void RunWatch::watchTrace(Trace* trace) {
    trace_ = trace;
}

void RunWatch::sceneIs(const std::string& name) {
    scene_ = name;
}

void RunWatch::stepped(bool driven) {
    driven_ = driven;
}

void RunWatch::runFinished() {
    finished_ = true;
}

}  // namespace frock::driver
