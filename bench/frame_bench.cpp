// Per-frame cost of the scenes headless, and heap allocations per steady
// frame (the loading screen should allocate nothing but its percentage text,
// which fits in the string's own buffer).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "core/LoadingScene.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Registry.h"

namespace {
std::atomic<long> gAllocations{0};
}

// Counting every allocation the program makes; malloc and free underneath
// are what the default operators use too.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

std::unique_ptr<frock::Engine> makeEngine(const std::filesystem::path& data) {
    frock::EngineOptions o;
    o.assets = FROCK_TEST_ASSETS;
    o.dataDir = data;
    o.headless = true;
    o.network = false;
    return std::make_unique<frock::Engine>(o);
}

// The loading screen held full of an unknown Scene number, so it stays on
// screen for as many frames as the benchmark wants.
void LoadingSceneFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "frock-bench";
    frock::Registry::instance().resetStatics();
    auto engine = makeEngine(data);
    engine->openScene("LoadingScene");
    engine->frame(1.0f / 60);
    LoadingScene::LoadScene(11);
    for (int i = 0; i < 10; ++i) engine->frame(1.0f / 60);  // a while filling
    long frames = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        engine->frame(1.0f / 60);
        ++frames;
    }
    const long allocations = gAllocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
    engine.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(LoadingSceneFrame)->Unit(benchmark::kMicrosecond);

// Each scene's steady frame, opened directly and left to settle for a few
// seconds first (the menu's buttons have rolled in, hints are moving).
void SceneFrame(benchmark::State& state, const char* scene) {
    const auto data = std::filesystem::temp_directory_path() / "frock-bench-scene";
    frock::Registry::instance().resetStatics();
    auto engine = makeEngine(data);
    engine->openScene(scene);
    for (int i = 0; i < 300; ++i) engine->frame(1.0f / 60);
    long frames = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        engine->frame(1.0f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames));
    engine.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK_CAPTURE(SceneFrame, title, "TitleScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SceneFrame, menu, "1.MainScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SceneFrame, selection, "2.LevelSelectionScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SceneFrame, tailorshop, "3.TailorShopScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SceneFrame, minigame, "7.MiniGame")->Unit(benchmark::kMicrosecond);

// A parent chain thousands deep, its root moved every frame: a frame should
// cost about the same per object whatever the depth.
void DeepChainFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "frock-bench-chain";
    frock::Registry::instance().resetStatics();
    auto engine = makeEngine(data);
    frock::Object* parent = nullptr;
    frock::Object* root = nullptr;
    for (int i = 0; i < state.range(0); ++i) {
        frock::Object& o = engine->world().create("Link");
        if (parent) o.setParent(parent, false);
        o.setLocalPosition({0.0005f, 0, 0});
        o.sprite = std::make_unique<frock::Sprite>();
        if (!root) root = &o;
        parent = &o;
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

void SceneLoad(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "frock-bench-load";
    auto engine = makeEngine(data);
    for (auto _ : state) {
        engine->openScene("LoadingScene");
        engine->frame(1.0f / 60);
    }
    engine.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
