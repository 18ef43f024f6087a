/*
 * Runs the game in a real window, starting each frame as soon as the last one ends, and books
 * every frame's wall time under the scene active when it began. Each frame moves the game on by a
 * fixed sixtieth of a second whatever it cost, so game time does not follow the clock. The scenes
 * are printed in the order they first appeared.
 */
#include "bench/WindowRate.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/store/Store.h"

namespace {

struct Rate {
    int frames = 0;
    double seconds = 0, longestMs = 0;
};

}  // namespace

int windowRate(int w, int h, double seconds) {
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time out of each other's store.
    const fs::path data =
        fs::temp_directory_path() / ("frock-bench-rate-" + std::to_string(getpid()));
    fs::remove_all(data);
    frock::EngineOptions o;
    o.assets = FROCK_TEST_ASSETS;
    o.dataDir = data;
    o.headless = false;
    o.window = true;
    o.network = false;
    o.width = w;
    o.height = h;
    int status = 0;
    {
        // The block ends the engine's life before its data directory is removed below.
        frock::Engine engine(o);
        if (!engine.renderer()) {
            std::printf("no window of %d x %d could be opened\n", w, h);
            return 1;
        }
        engine.store().setInt("Consent", 1);
        engine.openScene("TitleScene");
        std::vector<std::string> order;
        std::map<std::string, Rate> rates;
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto last = start;
        while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
            // Read before the frame, which may change the scene: the frame that does so counts for
            // the scene it left.
            const std::string scene = engine.activeSceneName();
            engine.frame(1.0f / 60);
            const auto now = Clock::now();
            const double ms = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            if (!rates.count(scene)) order.push_back(scene);
            Rate& r = rates[scene];
            ++r.frames;
            r.seconds += ms / 1000;
            r.longestMs = std::max(r.longestMs, ms);
        }
        std::printf("window %d x %d, view %d x %d drawn, %.0f s unpaced\n", w, h,
                    engine.renderer()->viewWidth(), engine.renderer()->viewHeight(), seconds);
        for (const std::string& scene : order) {
            const Rate& r = rates[scene];
            // For example, 300 frames in 2.5 s print as 120 a second.
            std::printf("  %-16s %5d frames in %6.2f s: %6.1f a second, longest %7.1f ms\n",
                        scene.c_str(), r.frames, r.seconds, r.frames / r.seconds, r.longestMs);
        }
    }
    fs::remove_all(data);
    return status;
}
