/*
 * Turns uneven frame times into whole steps through one running balance.
 */
#include "platform/driver/FrameSteps.h"

#include <cmath>

namespace frock::driver {

int FrameSteps::at(double now) {
    const double elapsed = started_ ? now - last_ : kPeriod;
    started_ = true;
    last_ = now;
    owed_ += elapsed > 0.0 ? elapsed : 0.0;
    const int steps = static_cast<int>(std::floor(owed_ / kPeriod + kEarly));
    if (steps > kMostBehind) {
        owed_ = 0.0;
        return 1;
    }
    // With 0.8 of a period owed, one step leaves minus 0.2.
    owed_ -= steps * kPeriod;
    return steps;
}

}  // namespace frock::driver
