// Google Benchmark cases, run with `frockshop_bench --micro`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Registry.h"

namespace {

// A parent chain thousands deep, its root moved every frame: a frame should
// cost about the same per object whatever the depth.
void DeepChainFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "frock-bench-chain";
    frock::Registry::instance().resetStatics();
    frock::EngineOptions o;
    o.assets = FROCK_TEST_ASSETS;
    o.dataDir = data;
    o.network = false;
    auto engine = std::make_unique<frock::Engine>(o);
    frock::Object* parent = nullptr;
    frock::Object* root = nullptr;
    for (int i = 0; i < state.range(0); ++i) {
        frock::Object& obj = engine->world().create("Link");
        if (parent) obj.setParent(parent, false);
        obj.setLocalPosition({0.0005f, 0, 0});
        obj.sprite = std::make_unique<frock::Sprite>();
        if (!root) root = &obj;
        parent = &obj;
    }
    engine->frame(1.0f / 60);
    float x = 0;
    for (auto _ : state) {
        root->setLocalPosition({x += 0.0001f, 0, 0});
        engine->frame(1.0f / 60);
    }
    engine.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(DeepChainFrame)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The title's move to the loading screen, which it opens at once: the
// longest frame (logic and drawing, off-screen at 1200 x 800) from the
// request to the loading screen's first frame drawn, pictures and all.
void OpenLoadingScreenAtOnce(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "frock-bench-at-once";
    for (auto _ : state) {
        frock::Registry::instance().resetStatics();
        frock::EngineOptions o;
        o.assets = FROCK_TEST_ASSETS;
        o.dataDir = data;
        o.headless = false;
        o.network = false;
        auto engine = std::make_unique<frock::Engine>(o);
        auto renderer = frock::Renderer::createOffscreen(o.width, o.height);
        const auto frame = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            engine->frame(1.0f / 60);
            renderer->draw(engine->world(), engine->camera(), engine->gui());
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        };
        engine->openScene("TitleScene");
        frame();
        engine->openScene("LoadingScene");
        double longest = 0;
        for (int i = 0; i < 120 && engine->activeSceneName() != "LoadingScene"; ++i)
            longest = std::max(longest, frame());
        longest = std::max(longest, frame());
        state.SetIterationTime(longest);
        engine.reset();
        renderer.reset();
        std::filesystem::remove_all(data);
    }
}
BENCHMARK(OpenLoadingScreenAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
