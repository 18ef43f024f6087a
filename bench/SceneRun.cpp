#include "bench/SceneRun.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/Allocations.h"
#include "bench/Stats.h"
#include "platform/ads/OfflineAdService.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Registry.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kWindowFrames = 180;  // 3 s after the first frame
constexpr int kSteadyFrom = 90;     // the fade-in is over by 1.5 s
constexpr int kLongestLoadMs = 20000;

}  // namespace

SceneCost measureScene(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("frock-bench-" + name);
    fs::remove_all(data);
    // Goes after the engine, which keeps its store there.
    struct Scratch {
        fs::path path;
        ~Scratch() { fs::remove_all(path); }
    } scratch{data};
    frock::Registry::instance().resetStatics();
    frock::EngineOptions o;
    o.assets = FROCK_TEST_ASSETS;
    o.dataDir = data;
    o.headless = false;  // loads and rasterises on the worker, as a window does
    o.network = false;
    SceneCost cost;
    {
        frock::Engine engine(o);
        frock::OfflineAdService::Settings ads;
        engine.setAdService(std::make_unique<frock::OfflineAdService>(
            engine.store(), engine.trace(), engine.app(), o.assets / "art", ads));
        auto renderer = frock::Renderer::createOffscreen(o.width, o.height);
        renderer->recordDrawn(true);
        const auto draw = [&] {
            renderer->draw(engine.world(), engine.camera(), engine.gui(), [&](frock::Renderer& r) {
                engine.adBackend().draw(r, engine.camera().screenWidth(),
                                        engine.camera().screenHeight());
            });
        };
        engine.frame(kStep);
        const auto requested = std::chrono::steady_clock::now();
        engine.openSceneInBackground(name);
        // The frame that swaps the scene in still shows the one before; the
        // next starts its behaviours and draws it. A scene that cannot be
        // built (one still being written) is reported, not waited for.
        const int failures = engine.sceneFailures();
        while (engine.activeSceneName() != name) {
            if (engine.sceneFailures() != failures ||
                millisecondsSince(requested) > kLongestLoadMs) {
                cost.error = engine.lastSceneError().empty()
                                 ? "not built within " + std::to_string(kLongestLoadMs) + " ms"
                                 : engine.lastSceneError();
                break;
            }
            engine.frame(kStep);
        }
        if (!cost.error.empty()) return cost;
        const auto first = std::chrono::steady_clock::now();
        engine.frame(kStep);
        draw();
        cost.firstFrameMs = millisecondsSince(requested);

        std::vector<double> frames{millisecondsSince(first)}, logic, drawing;
        // Room made before: the measure's own records are not the game's.
        frames.reserve(kWindowFrames + 1);
        logic.reserve(kWindowFrames);
        drawing.reserve(kWindowFrames);
        cost.drawn.reserve(256);
        long allocations = 0;
        int counted = 0;
        for (int i = 0; i < kWindowFrames && engine.activeSceneName() == name; ++i) {
            const long before = allocationCount();
            const std::uint64_t labels = renderer->labelsRendered();
            const auto t0 = std::chrono::steady_clock::now();
            engine.frame(kStep);
            const double logicMs = millisecondsSince(t0);
            if (engine.activeSceneName() != name) {  // it moved on by itself
                frames.push_back(logicMs);
                break;
            }
            const auto t1 = std::chrono::steady_clock::now();
            draw();
            const double drawMs = millisecondsSince(t1);
            frames.push_back(logicMs + drawMs);
            if (i < kSteadyFrom) continue;
            // A label whose words changed may allocate for them (the loading
            // screen's percentage); any other allocation counts.
            if (renderer->labelsRendered() == labels) {
                allocations += allocationCount() - before;
                ++counted;
            }
            logic.push_back(logicMs * 1000);
            drawing.push_back(drawMs);
            cost.drawn.clear();
            for (const frock::Renderer::Drawn& d : renderer->drawn())
                cost.drawn.push_back({d.w, d.h, d.degrees, d.opaque});
            cost.sprites = static_cast<int>(cost.drawn.size());
            cost.bodies = static_cast<int>(engine.physics().bodyCount());
        }
        cost.logicUs = median(logic);
        cost.drawMs = median(drawing);
        cost.longestMs = largest(frames);
        if (counted > 0) cost.allocations = static_cast<double>(allocations) / counted;
    }
    return cost;
}
