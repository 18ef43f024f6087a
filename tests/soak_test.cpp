// Many whole runs of the built-in player in one process: every run must start
// from the same memory as the one before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GameBinary.h"

namespace {

// The median of the slopes between every two samples, in KiB a run. A leak
// grows memory at every run, so every pair shows it; what a busy machine adds
// now and then (a sample taken while a worker still holds a picture, a
// malloc arena made under contention and given back) moves only the pairs
// that include it.
double medianSlope(const std::vector<long>& kib) {
    std::vector<double> slopes;
    for (std::size_t i = 0; i < kib.size(); ++i)
        for (std::size_t j = i + 1; j < kib.size(); ++j)
            slopes.push_back(static_cast<double>(kib[j] - kib[i]) / static_cast<double>(j - i));
    if (slopes.empty()) return 0;
    std::nth_element(slopes.begin(), slopes.begin() + slopes.size() / 2, slopes.end());
    return slopes[slopes.size() / 2];
}

TEST(Soak, MedianSlopeTellsALeakFromOneOffSteps) {
    struct Case {
        std::vector<long> kib;
        double slope;
    } cases[] = {
        {{100, 100, 100, 100, 100, 100}, 0},
        {{100, 150, 200, 250, 300, 350}, 50},
        {{100, 100, 100, 900, 100, 100, 100}, 0},  // one sample taken at a bad moment
        {{100, 150, 200, 900, 300, 350}, 50},      // a leak, all the same
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(medianSlope(c.kib), c.slope);
}

TEST(Soak, ManyRunsInOneProcessKeepMemoryFlat) {
    constexpr int kRuns = 16;
    GameBinary game;
    const GameRun r = game.run({"--autoplay=" + std::to_string(kRuns), "--seed", "5"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto starts = r.events("fresh_run");
    ASSERT_EQ(starts.size(), kRuns - 1u) << "one before each run after the first";
#ifndef __SANITIZE_ADDRESS__
    // The first runs fill caches (pictures, sounds, the font) that later runs
    // reuse, each animal and cloth the first time it is chosen; the runs
    // after them are compared. What the heap has handed out tells a leak
    // best; the resident heap and other anonymous maps (a library's own
    // maps, threads' stacks) also grow as the allocator's arenas fragment,
    // more so on a busy machine, and are held to a looser bound.
    constexpr std::size_t kWarming = 4;
    struct Measure {
        const char* key;
        double mostPerRun;  // KiB
    };
    for (const Measure m : {Measure{"heap_kib", 8}, Measure{"anon_kib", 64}}) {
        std::vector<long> kib;
        for (std::size_t i = kWarming; i < starts.size(); ++i) kib.push_back(starts[i][m.key]);
        ASSERT_GT(kib.front(), 0) << m.key;
        std::string seen;
        for (long k : kib) seen += std::to_string(k) + " ";
        EXPECT_LE(medianSlope(kib), m.mostPerRun)
            << m.key << ", KiB a run; the runs' starts: " << seen;
    }
#endif
}

}  // namespace
