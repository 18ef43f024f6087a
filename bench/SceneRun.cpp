#include "bench/SceneRun.h"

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

// What the steady frame puts on screen.
int drawnThings(frock::Engine& engine) {
    int n = static_cast<int>(engine.gui().commands().size());
    engine.world().forEach([&](frock::Object& o) {
        if (!o.active()) return;
        if (o.sprite && !o.inCanvas() && o.sprite->picture && o.sprite->colour.a > 0) ++n;
        if (o.image && o.image->picture && o.image->colour.a > 0) ++n;
        if (o.text && o.inCanvas() && o.text->colour.a > 0) ++n;
    });
    return n;
}

}  // namespace

SceneCost measureScene(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("frock-bench-" + name);
    fs::remove_all(data);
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
        // next starts its behaviours and draws it.
        while (engine.activeSceneName() != name) engine.frame(kStep);
        const auto first = std::chrono::steady_clock::now();
        engine.frame(kStep);
        draw();
        cost.firstFrameMs = millisecondsSince(requested);

        std::vector<double> frames{millisecondsSince(first)}, logic, drawing;
        long allocations = 0;
        for (int i = 0; i < kWindowFrames && engine.activeSceneName() == name; ++i) {
            const long before = allocationCount();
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
            allocations += allocationCount() - before;
            logic.push_back(logicMs * 1000);
            drawing.push_back(drawMs);
            cost.sprites = drawnThings(engine);
            cost.bodies = static_cast<int>(engine.physics().bodyCount());
        }
        cost.logicUs = median(logic);
        cost.drawMs = median(drawing);
        cost.longestMs = largest(frames);
        if (!logic.empty()) cost.allocations = static_cast<double>(allocations) / logic.size();
    }
    fs::remove_all(data);
    return cost;
}
