/*
 * Moves the stored due time on one period a call, without sleeping itself.
 */
#include "platform/driver/FramePacer.h"

namespace frock::driver {

FramePacer::Clock::time_point FramePacer::next(Clock::time_point now) {
    due_ += kPeriod;
    if (now - due_ > kMostBehind * kPeriod) due_ = now;
    return due_;
}

}  // namespace frock::driver
