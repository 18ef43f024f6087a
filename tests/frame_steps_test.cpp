#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/driver/FrameSteps.h"

using frock::driver::FrameSteps;

namespace {

// The steps each of a display's frames got over `seconds`, its frames
// `period` apart, every other one early and the next late by `wobble`.
std::vector<int> stepsShown(double period, double wobble, double seconds) {
    FrameSteps steps;
    std::vector<int> got;
    const int frames = static_cast<int>(std::lround(seconds / period));
    for (int i = 0; i <= frames; ++i)
        got.push_back(steps.at(i * period + (i % 2 == 0 ? -wobble : wobble)));
    return got;
}

}  // namespace

// Ten seconds on any display are ten seconds of game: 600 steps, spread
// evenly (never more steps in a frame than its rate needs, a 60 Hz display
// one in each even when the frames' times wobble).
TEST(FrameSteps, GameTimeKeepsRealTimeAtAnyDisplayRate) {
    struct Case {
        const char* what;
        double period, wobble;
        int fewest, most;  // steps in one frame
    } cases[] = {
        {"60 Hz", 1.0 / 60, 0.0, 1, 1},   {"60 Hz, frames wobbling by 2 ms", 1.0 / 60, 0.002, 1, 1},
        {"120 Hz", 1.0 / 120, 0.0, 0, 1}, {"144 Hz, wobbling", 1.0 / 144, 0.001, 0, 1},
        {"30 Hz", 1.0 / 30, 0.0, 2, 2},   {"50 Hz", 1.0 / 50, 0.0, 1, 2},
    };
    for (const Case& c : cases) {
        const std::vector<int> got = stepsShown(c.period, c.wobble, 10.0);
        int total = 0;
        for (std::size_t i = 1; i < got.size(); ++i) {
            total += got[i];
            EXPECT_GE(got[i], c.fewest) << c.what << ", frame " << i;
            EXPECT_LE(got[i], c.most) << c.what << ", frame " << i;
        }
        EXPECT_NEAR(total, 600, 1) << c.what;
    }
}

// The first frame steps once; a frame a few periods late is caught up; a
// long stall steps once and the count goes on from there.
TEST(FrameSteps, CatchesUpAShortDelayAndStartsAgainAfterAStall) {
    FrameSteps steps;
    const double p = FrameSteps::kPeriod;
    EXPECT_EQ(steps.at(100.0), 1);
    EXPECT_EQ(steps.at(100.0 + 3 * p), 3);
    EXPECT_EQ(steps.at(102.0), 1);
    EXPECT_EQ(steps.at(102.0 + p), 1);
    EXPECT_EQ(steps.at(101.0), 0);  // a clock going back steps nothing
}
