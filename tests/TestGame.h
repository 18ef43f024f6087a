#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/LoadingScene.h"
#include "platform/driver/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Trace.h"
#include "platform/scene/Registry.h"

// An image file's pixels as RGBA bytes, rows from the top: a screenshot's
// or a picture's. One that cannot be read fails the test and is empty.
class Pixels {
  public:
    explicit Pixels(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) {
            ADD_FAILURE() << file << ": " << IMG_GetError();
            return;
        }
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!s) {
            ADD_FAILURE() << file << ": " << SDL_GetError();
            return;
        }
        width_ = s->w;
        height_ = s->h;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            rgba_.insert(rgba_.end(), row, row + s->w * 4);
        }
        SDL_FreeSurface(s);
    }
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return rgba_.empty(); }
    const std::vector<Uint8>& rgba() const { return rgba_; }
    // The pixel's red, green, blue and alpha at column x, row y from the top.
    const Uint8* at(int x, int y) const {
        return rgba_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    }

  private:
    int width_ = 0, height_ = 0;
    std::vector<Uint8> rgba_;
};

// A headless engine on a private data folder, with either the game's assets
// or a scratch assets folder that a test fills with its own scene files.
// With `Mode::window`, it reads SDL's events from a 600 x 400 window on SDL's
// dummy video driver, as a family's desktop delivers keys, pads and the mouse.
// `Mode::live`: an engine as a played game has it (no window is drawn here):
// its workers' results come when they are ready, not at the frame that asks.
class TestGame {
  public:
    enum class Mode { headless, window, live };
    explicit TestGame(bool scratchAssets = false, std::optional<bool> network = false,
                      Mode mode = Mode::headless) {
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
        o.picturesDir = dir_ / "Pictures" / "Frockshop";
        o.headless = mode != Mode::live;
        if (mode == Mode::window) {
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            o.window = true;
            o.width = 600;
            o.height = 400;
        }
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
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // The finger, through the engine's real input path: each call queues the
    // event and runs the frame that delivers it. World points at depth 0.
    frock::Vec2 screenOf(frock::Vec3 world) { return engine_->camera().worldToScreen(world); }
    frock::Object* find(const std::string& name) { return engine_->world().find(name); }
    void pressAt(frock::Vec2 screen) {
        engine_->input().push(frock::Input::Kind::Press, screen);
        frames(1);
    }
    void press(frock::Vec3 world) { pressAt(screenOf(world)); }
    // Presses where the finger would press the object (a widget's centre or
    // a world object's position); fails the test if it is not on screen.
    void press(const std::string& name, frock::Vec2 offset = {}) {
        frock::Object* o = find(name);
        ASSERT_NE(o, nullptr) << name << " is not on screen";
        pressAt(engine_->screenPointOf(*o, offset));
    }
    // One frame with the finger moved there: one drag step.
    void moveTo(frock::Vec3 world) {
        engine_->input().push(frock::Input::Kind::Move, screenOf(world));
        frames(1);
    }
    // The same at a point of the screen (widgets live in screen space).
    void moveAt(frock::Vec2 screen) {
        engine_->input().push(frock::Input::Kind::Move, screen);
        frames(1);
    }
    // Drags the held finger along a straight line in `steps` frames.
    void dragTo(frock::Vec3 world, int steps = 10) {
        const frock::Vec3 from = engine_->camera().screenToWorld(engine_->input().pointer());
        for (int i = 1; i <= steps; ++i)
            moveTo(from + (world - from) * (static_cast<float>(i) / steps));
    }
    void release() {
        engine_->input().push(frock::Input::Kind::Release, engine_->input().pointer());
        frames(1);
    }
    // Press, drag to `to` and let go, then let every glide that started run out.
    void dragAndDrop(const std::string& name, frock::Vec3 to, int steps = 10) {
        press(name);
        dragTo(to, steps);
        release();
        settle();
    }
    void tap(const std::string& name) {
        press(name);
        release();
    }
    // Taps each object in turn within one frame: fingers quicker than the
    // screen, as when a child hits two buttons at once.
    void tapTogether(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            frock::Object* o = find(name);
            ASSERT_NE(o, nullptr) << name << " is not on screen";
            const frock::Vec2 p = engine_->screenPointOf(*o);
            engine_->input().push(frock::Input::Kind::Press, p);
            engine_->input().push(frock::Input::Kind::Release, p);
        }
        frames(1);
    }
    // The back key pressed and let go, a frame each.
    void backKey() {
        engine_->input().setBackHeld(true);
        frames(1);
        engine_->input().setBackHeld(false);
        frames(1);
    }
    // Lets glides and other half-second motions finish.
    void settle(double s = 0.6) { seconds(s); }

    // What the child sees of an object: its colour alpha (sprite, image or
    // label), and whether a button takes a press.
    int alpha(const std::string& name) {
        frock::Object* o = find(name);
        if (!o) return -1;
        if (o->sprite) return o->sprite->colour.a;
        if (o->image) return o->image->colour.a;
        if (o->text) return o->text->colour.a;
        return -1;
    }
    bool usable(const std::string& name) {
        frock::Object* o = find(name);
        return o && o->button && o->button->interactable;
    }

    // Hands the scene on screen, or `open` opened for it, to the built-in
    // player (its choices from `seed`), which plays through the finger until
    // another scene is on screen or its run ends; the trace. An error of the
    // run fails the test, and so does a miss of the player's (a move that
    // found nothing).
    std::string builtInPlayerFinishes(std::uint64_t seed, const std::string& open = {});

    // What the screen shows now: the engine's screenshot, kept as NAME.png
    // in the test's folder.
    Pixels screen(const std::string& name) {
        const auto file = dir_ / (name + ".png");
        EXPECT_TRUE(engine_->screenshot(file));
        return Pixels(file);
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

// The events of one kind in a trace, of one object if one is named.
inline int countEvents(const std::string& trace, const std::string& ev,
                       const std::string& object = {}) {
    int n = 0;
    for (const auto& e : traceEvents(trace, ev)) n += object.empty() || e["object"] == object;
    return n;
}

// The Scene numbers the game asked the loading screen for, in order.
inline std::vector<int> sceneRequests(const std::string& trace) {
    std::vector<int> asked;
    for (const auto& e : traceEvents(trace, "load_scene")) asked.push_back(e["number"]);
    return asked;
}

inline std::string TestGame::builtInPlayerFinishes(std::uint64_t seed, const std::string& open) {
    const std::string scene = open.empty() ? engine_->activeSceneName() : open;
    frock::driver::Driver d(*engine_, {scene, [](int n) { LoadingScene::LoadScene(n); }});
    d.setAutoplay(1, seed);
    if (!open.empty()) {
        // The player sees the scene start, as in a played run.
        engine_->openScene(open);
        EXPECT_TRUE(d.step());
        EXPECT_EQ(engine_->lastSceneError(), "");
        EXPECT_EQ(engine_->activeSceneName(), scene);
    }
    // The driver's watchdog ends a run that stays in one scene too long.
    while (engine_->activeSceneName() == scene && d.step()) {
    }
    const std::string t = trace();
    for (const char* ev : {"error", "player_miss"})
        for (const auto& e : traceEvents(t, ev)) ADD_FAILURE() << e["text"];
    return t;
}
