// The speed of every scene beside the floor of a bare SDL2 and Box2D loop,
// printed as one table: `frockshop_bench` (see the README). Exits non-zero
// when a scene misses a target, so a new scene is held to them too.
// `frockshop_bench --micro` runs the Google Benchmark cases instead;
// `--scene NAME` measures one scene alone, for a profiler;
// `--window-rate WxH [S]` the frames a second of a window that large.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/Floor.h"
#include "bench/Hitches.h"
#include "bench/SceneRun.h"
#include "bench/Start.h"
#include "bench/Stats.h"
#include "bench/WindowRate.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;
// The most a scene's drawing may take, as a multiple of the floor measured for the same scene.
constexpr double kDrawTimesFloor = 1.5;
// The game's logic may take this much of a frame; the rest is the drawing's.
constexpr double kLogicBudgetUs = 1000;
// Held against the start in a window alone; the headless start is printed without a target.
constexpr double kColdStartMs = 150;
constexpr double kRssMb = 60;
constexpr int kFloorFrames = 240;

// A directory is listed in no set order, so the names are sorted to keep the table's rows the same
// from run to run.
std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(FROCK_TEST_ASSETS "/scenes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The median of each measure over the rounds.
SceneCost medianOf(const std::vector<SceneCost>& runs) {
    // Takes a pointer to a member, so one lambda serves the int and the double measures alike; the
    // counts are cast back to int, which drops any fraction.
    const auto m = [&](auto field) {
        std::vector<double> v;
        for (const SceneCost& c : runs) v.push_back(static_cast<double>(c.*field));
        return median(v);
    };
    SceneCost c;
    c.sprites = static_cast<int>(m(&SceneCost::sprites));
    // A list has no median, so the first round's stands for all of them. `runs` must not be empty,
    // which main ensures by asking for at least one round.
    c.drawn = runs.front().drawn;
    c.bodies = static_cast<int>(m(&SceneCost::bodies));
    c.logicUs = m(&SceneCost::logicUs);
    c.drawMs = m(&SceneCost::drawMs);
    c.allocations = m(&SceneCost::allocations);
    c.firstFrameMs = m(&SceneCost::firstFrameMs);
    c.longestMs = m(&SceneCost::longestMs);
    return c;
}

// What else the machine was doing: its load averages and its processors.
std::string machineLoad() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    double one = 0, five = 0;
    // A file that did not open skips the read, and anything short of two numbers counts as unread.
    const bool read = f && std::fscanf(f, "%lf %lf", &one, &five) == 2;
    if (f) std::fclose(f);
    char text[128];
    if (!read) return "the machine's load could not be read";
    std::snprintf(text, sizeof text, "load %.2f (1 min), %.2f (5 min) on %ld processors", one, five,
                  sysconf(_SC_NPROCESSORS_ONLN));
    return text;
}

// Counts a miss as well as marking it, so it is called once per target. Both marks are two
// characters wide, which keeps the columns in line. Several calls in one printf may run in any
// order, since each only adds to the count.
const char* mark(bool ok, int& misses) {
    if (!ok) ++misses;
    return ok ? "  " : " !";
}

// The frames played in a window (see Hitches.h), each beside its target.
void printHitches(int& misses) {
    const HitchCost hitches = measureHitches();
    std::printf(
        "\nIn a window: the built-in player's whole run, then three photos and the gallery; "
        "the main thread's busy ms a frame (max %.1f)\n",
        kFrameMs);
    if (!hitches.error.empty()) {
        std::printf("  not played: %s !\n", hitches.error.c_str());
        ++misses;
    }
    std::printf("  %-24s %6s %9s %9s\n", "part", "frames", "first ms", "worst ms");
    for (const HitchCost::Part& p : hitches.parts)
        std::printf("  %-24s %6d %9.2f %9.2f%s\n", p.what.c_str(), p.frames, p.firstMs, p.worstMs,
                    mark(p.worstMs <= kFrameMs, misses));
}

// `only` names one scene to measure alone (for a profiler), or is empty.
int table(int rounds, bool window, const std::string& only) {
    std::vector<std::string> names = sceneNames();
    if (!only.empty()) names = {only};
    std::map<std::string, std::vector<SceneCost>> runs;
    // Rounds interleave the scenes, so a busy moment of the machine does not
    // land on one scene alone.
    for (int r = 0; r < rounds; ++r)
        for (const std::string& n : names) runs[n].push_back(measureScene(n));

    int misses = 0;
    const std::string loadBefore = machineLoad();
    std::printf(
        "Per scene, steady frames from 1.5 s to 3 s after its first frame; ! marks a missed "
        "target.\n"
        "software renderer 1200 x 800 off screen; medians of %d rounds; before: %s\n\n",
        rounds, loadBefore.c_str());
    std::printf("%-22s %5s %5s | %9s %7s | %7s %7s %5s %4s | %6s | %8s %8s %6s\n", "scene", "drawn",
                "bodies", "logic us", "budget", "draw ms", "floor", "x", "max", "allocs",
                "first ms", "worst ms", "max");
    for (const std::string& n : names) {
        // One failed round rules the scene out, because its figures would pull the medians off. It
        // counts as a single miss and no floor is measured for it.
        const auto failed = std::find_if(runs[n].begin(), runs[n].end(),
                                         [](const SceneCost& c) { return !c.error.empty(); });
        if (failed != runs[n].end()) {
            std::printf("%-22s did not open: %s !\n", n.c_str(), failed->error.c_str());
            ++misses;
            continue;
        }
        const SceneCost c = medianOf(runs[n]);
        // The floor gets one body fewer than the scene counts, and never less than none: 12 become
        // 11, and 0 stays 0.
        const FloorCost f = measureFloor(c.drawn, std::max(0, c.bodies - 1), kFloorFrames);
        // For example, 3.0 ms over a floor of 2.4 ms is 1.25, within the 1.5 allowed. A floor of 0
        // ms gives 0, not a division by zero.
        const double drawX = f.drawMs > 0 ? c.drawMs / f.drawMs : 0;
        std::printf(
            "%-22s %5d %6d | %9.2f %7.0f%s| %7.2f %7.2f %5.2f %4.1f%s| %6.2f%s| %8.1f %8.2f "
            "%6.1f%s\n",
            n.c_str(), c.sprites, c.bodies, c.logicUs, kLogicBudgetUs,
            mark(c.logicUs <= kLogicBudgetUs, misses), c.drawMs, f.drawMs, drawX, kDrawTimesFloor,
            mark(drawX <= kDrawTimesFloor, misses), c.allocations, mark(c.allocations == 0, misses),
            c.firstFrameMs, c.longestMs, kFrameMs, mark(c.longestMs <= kFrameMs, misses));
    }
    // A single scene ends here, without the legend, the cold starts and the whole runs.
    if (!only.empty()) return misses > 0 ? 1 : 0;
    std::printf(
        "\nlogic us: a frame of the game without drawing, against its budget of the frame.\n"
        "draw ms: the game's drawing; floor: a background copied in the target's format and a "
        "sprite for each thing the scene draws, of its size in pixels and turned as it is, "
        "copied where the game copies; max: the most x may be.\n"
        "allocs: heap allocations a steady frame makes on the main thread, every library's, "
        "frames that render a label's new words aside;\n"
        "first ms: from the request to its first frame drawn; "
        "worst ms: the longest frame (logic and drawing) from that frame on, for 3 s.\n\n");

    const StartCost headless = measureStart(false);
    std::printf("cold start, headless:  %7.1f ms to the first title frame, peak RSS %5.1f MB\n",
                headless.firstFrameMs, headless.peakRssMb);
    // A run that did not finish gives a negative number, which is below the limit; the test for
    // more than 0 makes it a miss.
    const double runHeadless = wholeRunPeakRssMb(false);
    std::printf("whole run, headless:   peak RSS %5.1f MB%s\n", runHeadless,
                mark(runHeadless > 0 && runHeadless <= kRssMb, misses));
    if (!window) {
        std::printf("no display: the window's rows are left out (scripts/bench.sh runs Xvfb)\n");
        return misses > 0 ? 1 : 0;
    }
    const StartCost windowed = measureStart(true);
    // Without a window none of the rows below can be measured, so this fails the run whatever the
    // count says.
    if (!windowed.ok) {
        std::printf("cold start, window: no window could be opened\n");
        return 1;
    }
    std::printf("cold start, window:    %7.1f ms to the first title frame%s, peak RSS %5.1f MB\n",
                windowed.firstFrameMs, mark(windowed.firstFrameMs <= kColdStartMs, misses),
                windowed.peakRssMb);
    // One late frame is enough for a scene to miss; its longest frame is printed beside the limit
    // but not judged.
    for (const auto& [scene, p] : windowed.paces)
        std::printf(
            "  in the window, %-22s %4d frames at 60 a second, %d late, longest %5.2f ms (max "
            "%.1f)%s\n",
            scene.c_str(), p.frames, p.late, p.longestMs, kFrameMs, mark(p.late == 0, misses));
    printHitches(misses);
    const double runWindow = wholeRunPeakRssMb(true);
    std::printf("whole run, window:     peak RSS %5.1f MB%s\n", runWindow,
                mark(runWindow > 0 && runWindow <= kRssMb, misses));
    std::printf("\n%d target%s missed; after: %s\n", misses, misses == 1 ? "" : "s",
                machineLoad().c_str());
    return misses > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // All words after the flag are the command to run and measure.
    if (args.size() > 1 && args[0] == "--peak-rss")
        return peakRssChild({args.begin() + 1, args.end()});
    if (args.size() == 3 && args[0] == "--start-child")
        return startChild(args[1] == "window", std::stoll(args[2]));
    if (!args.empty() && args[0] == "--micro") {
        // Moves the program's name over `--micro`, so the library sees a plain command line: three
        // words, the program, `--micro` and a filter, become two. `args` holds copies and is not
        // touched.
        argv[1] = argv[0];
        int n = argc - 1;
        benchmark::Initialize(&n, argv + 1);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    if (!args.empty() && args[0] == "--hitches") {
        int misses = 0;
        std::printf("%s\n", machineLoad().c_str());
        printHitches(misses);
        return misses > 0 ? 1 : 0;
    }
    int w = 0, h = 0;
    // Both numbers must be read, as in 1280x800; otherwise the words fall through to the table.
    // The time is 20 s unless a third word gives it.
    if (args.size() >= 2 && args[0] == "--window-rate" &&
        std::sscanf(args[1].c_str(), "%dx%d", &w, &h) == 2)
        return windowRate(w, h, args.size() > 2 ? std::atof(args[2].c_str()) : 20);
    int rounds = 3;
    std::string only;
    // Stops one short of the end, so a flag without a value after it is ignored. A number of
    // rounds that is 0 or unreadable becomes 1, and a repeated flag's last value counts.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--rounds") rounds = std::max(1, std::atoi(args[i + 1].c_str()));
        if (args[i] == "--scene") only = args[i + 1];
    }
    const char* display = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as no display.
    return table(rounds, display && *display, only);
}
