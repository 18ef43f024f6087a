// Google Benchmark cases, run with `frockshop_bench --micro`.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/engine/Engine.h"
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
