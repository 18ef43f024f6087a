#include <gtest/gtest.h>

#include "platform/driver/FramePacer.h"

using frock::driver::FramePacer;
using namespace std::chrono_literals;

namespace {

// A window's frames woken as the pacer asks, each taking `work` and each
// sleep overshooting by `oversleep`: where the frames are due after `n`.
FramePacer::Clock::time_point dueAfter(int n, FramePacer::Clock::duration work,
                                       FramePacer::Clock::duration oversleep) {
    const FramePacer::Clock::time_point start{};
    FramePacer pacer(start);
    FramePacer::Clock::time_point now = start, due = start;
    for (int i = 0; i < n; ++i) {
        now += work;
        due = pacer.next(now);
        now = std::max(now, due) + oversleep;
    }
    return due;
}

}  // namespace

// A second of frames is due a second after the start, however long each
// frame took to draw and however late each sleep woke: time the frames and
// sleeps take is not added to the period.
TEST(FramePacer, SixtyFramesASecondWhateverTheFramesAndSleepsTake) {
    struct Case {
        const char* what;
        FramePacer::Clock::duration work, oversleep;
    } cases[] = {
        {"instant frames", 0ms, 0ms},
        {"busy frames", 12ms, 0ms},
        {"sleeps waking late", 1ms, 900us},
        {"a frame just over its period", 17ms, 0ms},
    };
    for (const Case& c : cases) {
        const auto due = dueAfter(60, c.work, c.oversleep);
        const auto late = due - FramePacer::Clock::time_point{} - 1s;
        EXPECT_LT(std::chrono::abs(late), 1ms) << c.what;
    }
}

// A frame late by a few periods is caught up; a long stall starts the
// schedule again from its end instead of rushing frames out to make it up.
TEST(FramePacer, CatchesUpAShortDelayAndStartsAgainAfterAStall) {
    const FramePacer::Clock::time_point start{};
    FramePacer pacer(start);
    EXPECT_EQ(pacer.next(start + 40ms), start + FramePacer::kPeriod);  // two periods late: keeps
    EXPECT_EQ(pacer.next(start + 41ms), start + 2 * FramePacer::kPeriod);
    const auto stalled = start + 2s;
    EXPECT_EQ(pacer.next(stalled), stalled);
    EXPECT_EQ(pacer.next(stalled + 1ms), stalled + FramePacer::kPeriod);
}
