/*
 * Measures start-up time, frame pacing and peak memory by running programs as separate processes.
 * The parent starts this same program with --peak-rss, which runs the real target and adds a line
 * with its peak and exit status. For a start, the target is this program again, running
 * startChild, which prints its figures as words on standard output; measureStart reads them back.
 * A whole run uses the game's own program instead, and only its memory and status are kept. The
 * printed words and the code that reads them must change together.
 */
#include "bench/Start.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/ads/OfflineAdService.h"
#include "platform/engine/Engine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr float kStep = 1.0f / 60;
// Title (2 s), loading (1.7 s), then the menu, whose popup comes after 1 s.
constexpr double kPacedSeconds = 7.5;

// One process takes this time and another subtracts it, which works because the steady clock on
// Linux is shared by the whole system.
long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

fs::path self() {
    return fs::read_symlink("/proc/self/exe");
}

struct Child {
    // Stays -1 when the program could not be started, and is set to -1 when a signal ended it.
    int status = -1;
    double peakRssMb = 0;
    std::string out;
};

// Runs a program to its end with its standard output read back.
Child run(const std::vector<std::string>& args) {
    Child c;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return c;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The path is used as given, with no search of PATH, so args must hold a full path first.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this copy of the write end is open, the read loop below would never see the end of the
    // output.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return c;
    }
    char buffer[4096];
    // Read to the end before waiting: a child that fills the pipe blocks until someone reads, and
    // waiting first would then hang both.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        c.out.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    rusage usage{};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux gives ru_maxrss in kilobytes: 204800 becomes 200 MB.
    c.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return c;
}

// Through a small process of this program (peakRssChild): a child spawned
// straight from this one inherits its large peak as its own.
Child measured(std::vector<std::string> args) {
    args.insert(args.begin(), {self().string(), "--peak-rss"});
    Child c = run(args);
    // The last match is taken, since the measured program may print the same words itself; 12
    // below is the length of this marker.
    const std::size_t at = c.out.rfind("peak_rss_mb ");
    if (at == std::string::npos) return {};
    std::istringstream tail(c.out.substr(at + 12));
    // Replaces the helper's own peak and status with those of the program it ran. Cutting the
    // output at the marker then leaves just what that program printed.
    tail >> c.peakRssMb >> c.status;
    c.out.resize(at);
    return c;
}

}  // namespace

int peakRssChild(const std::vector<std::string>& args) {
    const Child c = run(args);
    // The status travels in the text, because this process itself returns 0 even when the program
    // it ran failed.
    std::printf("%speak_rss_mb %.1f %d\n", c.out.c_str(), c.peakRssMb, c.status);
    return 0;
}

StartCost measureStart(bool window) {
    // The time is taken before anything is spawned, so the first frame's figure includes starting
    // both the helper and the child.
    const Child c = measured({self().string(), "--start-child", window ? "window" : "headless",
                              std::to_string(nowNs())});
    StartCost cost;
    cost.peakRssMb = c.peakRssMb;
    cost.ok = c.status == 0;
    std::istringstream in(c.out);
    // Words that match neither key are skipped, so other output of the engine does no harm unless
    // it contains a key.
    for (std::string word; in >> word;) {
        if (word == "first_frame_ms") in >> cost.firstFrameMs;
        if (word == "pace") {
            std::string scene;
            StartCost::Pace p;
            in >> scene >> p.frames >> p.late >> p.longestMs;
            cost.paces[scene] = p;
        }
    }
    return cost;
}

int startChild(bool window, long long spawnedNs) {
    const fs::path data =
        fs::temp_directory_path() / ("frock-bench-start-" + std::to_string(getpid()));
    fs::remove_all(data);
    frock::EngineOptions o;
    o.assets = FROCK_TEST_ASSETS;
    o.dataDir = data;
    o.headless = !window;
    o.window = window;
    o.network = false;
    int status = 0;
    {
        // The inner block destroys the engine before its data folder is removed.
        frock::Engine engine(o);
        if (window && !engine.renderer()) status = 1;
        frock::OfflineAdService::Settings ads;
        ads.deterministic = !window;
        engine.setAdService(std::make_unique<frock::OfflineAdService>(
            engine.store(), engine.trace(), engine.app(), o.assets / "art", ads));
        engine.openScene("TitleScene");
        engine.frame(kStep);
        std::printf("first_frame_ms %.3f\n", static_cast<double>(nowNs() - spawnedNs) / 1e6);
        if (window) {
            // Paced as the game's own loop paces a window.
            std::map<std::string, StartCost::Pace> paces;
            auto next = std::chrono::steady_clock::now();
            // 7.5 s at 60 frames a second is 450 frames.
            for (int i = 0; i < static_cast<int>(kPacedSeconds * 60); ++i) {
                next += std::chrono::microseconds(16666);
                std::this_thread::sleep_until(next);
                // Read before the frame, so a frame that switches scenes counts towards the scene
                // it began in.
                const std::string scene = engine.activeSceneName();
                const auto t0 = std::chrono::steady_clock::now();
                engine.frame(kStep);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
                StartCost::Pace& p = paces[scene];
                ++p.frames;
                // A frame of 17 ms is late, one of 16.5 ms is not; the sleep is outside the
                // measured time.
                if (ms > 1000.0 / 60) ++p.late;
                p.longestMs = std::max(p.longestMs, ms);
                // A late frame pushes the next one back rather than bunching them.
                if (std::chrono::steady_clock::now() > next)
                    next = std::chrono::steady_clock::now();
            }
            for (const auto& [scene, p] : paces)
                std::printf("pace %s %d %d %.3f\n", scene.c_str(), p.frames, p.late, p.longestMs);
        }
        std::fflush(stdout);
    }
    fs::remove_all(data);
    return status;
}

double wholeRunPeakRssMb(bool window) {
    const fs::path data =
        fs::temp_directory_path() / ("frock-bench-run-" + std::to_string(getpid()));
    fs::remove_all(data);
    std::vector<std::string> args{(self().parent_path() / "frockshop").string(),
                                  "--autoplay=1",
                                  "--network",
                                  "off",
                                  "--data-dir",
                                  data.string()};
    if (!window) args.push_back("--headless");
    const Child c = measured(args);
    fs::remove_all(data);
    // A failed run gives -1, which cannot be mistaken for a real peak.
    return c.status == 0 ? c.peakRssMb : -1;
}
