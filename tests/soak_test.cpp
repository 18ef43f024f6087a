// Many whole runs of the built-in player in one process: every run must start
// from the same memory as the one before it.
#include <gtest/gtest.h>

#include "GameBinary.h"

namespace {

TEST(Soak, ManyRunsInOneProcessKeepMemoryFlat) {
    GameBinary game;
    const GameRun r = game.run({"--autoplay=12", "--seed", "5"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto starts = r.events("fresh_run");
    ASSERT_EQ(starts.size(), 11u) << "one before each run after the first";
#ifndef __SANITIZE_ADDRESS__
    // The second run's start is the baseline: the first run fills caches
    // (pictures, sounds, the font) that later runs reuse. Only the heap's
    // part is compared: file pages come and go with the page cache.
    const long baseline = starts.front()["anon_kib"];
    const long last = starts.back()["anon_kib"];
    ASSERT_GT(baseline, 0);
    EXPECT_LE(last - baseline, 1024) << "KiB grown over " << starts.size() - 1 << " runs";
#endif
}

}  // namespace
