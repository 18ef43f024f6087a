#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Trace.h"
#include "platform/scene/Registry.h"

// A headless engine on a private data folder, with either the game's assets
// or a scratch assets folder that a test fills with its own scene files.
class TestGame {
  public:
    explicit TestGame(bool scratchAssets = false, std::optional<bool> network = false) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("frock-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
        frock::EngineOptions o;
        if (scratchAssets) {
            o.assets = dir_ / "assets";
            std::filesystem::create_directories(o.assets / "scenes");
            std::filesystem::create_directories(o.assets / "art");
            std::filesystem::create_directories(o.assets / "sounds");
            writeFile("art/dot.svg",
                      "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' "
                      "viewBox='0 0 100 100'><circle cx='50' cy='50' r='40' fill='#f00'/></svg>");
        } else {
            o.assets = FROCK_TEST_ASSETS;
        }
        o.dataDir = dir_ / "data";
        o.headless = true;
        o.network = network;
        o.tracePath = (dir_ / "trace.jsonl").string();
        frock::Registry::instance().resetStatics();
        engine_ = std::make_unique<frock::Engine>(o);
    }
    ~TestGame() {
        engine_.reset();
        frock::Registry::instance().resetStatics();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    frock::Engine& engine() { return *engine_; }
    frock::World& world() { return engine_->world(); }
    const std::filesystem::path& dir() const { return dir_; }

    void writeFile(const std::string& relative, const std::string& text) {
        const auto p = dir_ / "assets" / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    void writeScene(const std::string& name, const std::string& json) {
        writeFile("scenes/" + name + ".json", json);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame(1.0f / 60.0f);
    }
    // Opens a scene and runs the frame that swaps it in and the one that starts it.
    void open(const std::string& name) {
        engine_->openScene(name);
        frames(2);
    }
    std::string trace() {
        engine_->trace().flush();
        std::ifstream in(dir_ / "trace.jsonl");
        return {std::istreambuf_iterator<char>(in), {}};
    }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<frock::Engine> engine_;
};

// The events of one kind in a trace, in order.
inline std::vector<nlohmann::json> traceEvents(const std::string& trace, const std::string& ev) {
    std::vector<nlohmann::json> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        if (j["ev"] == ev) out.push_back(j);
    }
    return out;
}
