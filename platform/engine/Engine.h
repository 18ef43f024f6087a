#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/engine/App.h"
#include "platform/engine/Context.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Gui.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"

namespace frock {

class Audio;
class BackgroundLoader;
class EmptyHandleCounter;
struct ContactEvent;
class Physics;
class Renderer;
class SceneLoader;
class Store;
class Trace;
struct LoadedScene;

struct EngineOptions {
    std::filesystem::path assets;
    std::filesystem::path dataDir;
    // Where an earlier version kept the store, brought to dataDir on the first
    // start; empty: nowhere (a folder given on the command line).
    std::filesystem::path formerDataDir;
    bool headless = true;
    bool window = false;  // open a real window (and audio device)
    std::uint64_t seed = 1;
    std::optional<bool> network;
    std::string tracePath;
    std::filesystem::path screenshotDir;
    // Where photos go; empty: "Frockshop" in the user's pictures folder.
    std::filesystem::path picturesDir;
    int width = 1200, height = 800;
    // A window as large as the display holds (3:2), rather than width x height.
    bool fitDisplay = false;
    // Full screen or a window for this start; unset: as the player left it.
    std::optional<bool> fullscreen;
    bool verbose = false;  // diagnostic lines on stderr as well as in the trace
};

// The engine: the world and every service behaviours use, and the frame.
//
// One frame, in this order:
//  1. the window's events and the keys' pointer are read, the store's news
//     is passed on;
//  2. pointer events go to their objects (widgets first, then the topmost
//     world object under the finger);
//  3. behaviours that have not started yet start, then update() of every
//     behaviour on a shown object, in scene order;
//  4. animators, particle bursts and the squash of pressed buttons advance;
//  5. Timed routines whose wait has run out resume;
//  6. tweens advance and run their completion actions;
//  7. physics steps; contact begins and ends are delivered after the step;
//  8. audio advances (the sources of hidden objects stop); the advertising
//     backend takes its turn;
//  9. detached behaviours and removed objects go;
// 10. drawing (interface hooks included, even with no screen);
// 11. a scene that has finished loading swaps in; its behaviours start at
//     the beginning of the next frame.
class Engine : public SceneHost {
  public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run, for the few static entry points the game has
    // (opening a scene by number). Null when none is running.
    static Engine* current();

    const EngineOptions& options() const { return options_; }
    World& world() { return world_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    // The running world's camera.
    Camera& camera() { return world_.camera(); }
    const Camera& camera() const { return world_.camera(); }
    Scheduler& scheduler() { return scheduler_; }
    Tweens& tweens() override { return tweens_; }
    Gui& gui() { return gui_; }
    Audio& audio() override { return *audio_; }
    Physics& physics() { return *physics_; }
    Store& store() { return *store_; }
    App& app() { return app_; }
    Trace& trace() { return *trace_; }
    // What behaviours see of the engine.
    Context& context() override { return context_; }
    AdService& ads() { return *ads_; }
    // The game's calls go through a tracing wrapper around the service.
    void setAdService(std::unique_ptr<AdService> service);
    AdService& adBackend() { return *adBackend_; }
    Renderer* renderer() { return renderer_.get(); }
    // Whether the game covers its screen (headless: what was last chosen). A
    // choice is kept in the store, for the next start.
    bool fullscreen() const;
    void setFullscreen(bool on);
    // The store's key for it.
    static constexpr const char* kFullScreenKey = "FullScreen";
    // The window's renderer, or without a window one off screen made the
    // first time it is asked for (screenshots, photos).
    Renderer* drawingRenderer();

    // Scenes.
    // Opens at the end of this frame, loading on this thread.
    void openScene(const std::string& name);
    // Loads on a worker; swaps in once ready (headless: at the next frame).
    void openSceneInBackground(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    // A background load that has finished and waits for its frame.
    bool backgroundReady() const;
    // The last scene-file error, if any (the scene on screen stays).
    const std::string& lastSceneError() const { return lastSceneError_; }
    // How many scenes have failed to open in this run.
    int sceneFailures() const { return sceneFailures_; }

    // Ends every object, kept ones too, and all that runs: a fresh run.
    void resetWorld();

    // Runs one frame of `unscaledDelta` seconds.
    void frame(float unscaledDelta);

    // Hooks the driver uses.
    void setFrameObserver(std::function<void()> f) { frameObserver_ = std::move(f); }
    void setSceneStartObserver(std::function<void(const std::string&)> f) {
        sceneStartObserver_ = std::move(f);
    }
    void log(const std::string& text) override { app_.log(text); }
    void warn(const std::string& text) override { app_.warn(text); }
    // From now on each verb that lands on an empty handle is counted in the
    // trace (a driven run); the counts go in at reportEmptyHandles().
    void watchEmptyHandles();
    void reportEmptyHandles();

    // Called by the running world's objects and behaviours.
    void attached(Behaviour& b) override;
    void detached(Behaviour& b) override;
    void forget(const Behaviour& b) override;
    void startRoutine(Behaviour& owner, Routine r) override;

    // The point on screen where an object's press would land: a widget's
    // centre, or a world object's position; `offset` is in the same units
    // (canvas or world).
    Vec2 screenPointOf(const Object& o, Vec2 offset = {}) const;
    // Whether the finger would reach the object: shown, with something
    // to press and not fully transparent.
    Object* pickAt(Vec2 screen) const;

    // Draws this frame into a picture file; false (and a log line) if it
    // could not.
    bool screenshot(const std::filesystem::path& file);

    void playParticles(Object& o) override;

  private:
    void deliverPointer();
    void releasePress();
    void click(Object& button);
    void animate();
    void gatherAnimated();
    void startPending();
    void gatherShownBehaviours();
    void updateBehaviours();
    void deliverContacts();
    void draw();
    void swapScene();
    void installScene(std::unique_ptr<LoadedScene> s);
    void sweepDetached();
    Object* pickWidget(Vec2 screen) const;
    Object* pickInterface(Vec2 screen) const;
    Object* pickWorld(Vec2 screen) const;
    bool widgetUnder(const Object& o, Vec2 screen) const;
    bool worldUnder(const Object& o, Vec2 world) const;

    EngineOptions options_;
    World world_;
    Time time_;
    Input input_;
    Scheduler scheduler_;
    Tweens tweens_;
    Gui gui_;
    App app_;
    std::unique_ptr<Trace> trace_;
    Context context_{*this};
    std::unique_ptr<Store> store_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Renderer> offscreen_;
    bool fullscreen_ = false;  // without a window, what the player chose
    // The view the loading worker rasterises a scene's pictures for: the
    // window's, which the player may size while a scene loads.
    std::atomic<int> aheadW_{0}, aheadH_{0};
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<BackgroundLoader> background_;
    std::optional<std::string> immediate_;
    std::int64_t backgroundFrame_ = 0;
    Random particleRandom_{7};
    std::vector<ContactEvent> contacts_;
    std::vector<Input::Event> events_;
    std::function<void(Renderer&)> overlay_;  // the advertising service's drawing
    std::unique_ptr<AdService> adBackend_;
    std::unique_ptr<AdService> ads_;

    std::string activeScene_;
    std::string lastSceneError_;
    int sceneFailures_ = 0;
    std::string startedScene_;  // announced once its behaviours start

    // The press in progress: the object and the behaviours that took part
    // in it; one attached later joins at the next press.
    ObjectRef pressed_;
    std::vector<Behaviour*> pressedBehaviours_;
    ObjectRef pressedWidget_;

    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> scratch_;
    std::vector<Behaviour*> shown_;  // gathered under the world's shape shownShape_
    std::uint64_t shownShape_ = 0;   // 0: never (no world has that shape)
    // The objects with an animator, particles or a button, in the world's
    // order, gathered again only when the world's shape changes.
    std::vector<Object*> animated_;
    std::uint64_t animatedShape_ = 0;
    bool anyDetached_ = false;

    std::function<void()> frameObserver_;
    std::function<void(const std::string&)> sceneStartObserver_;
    std::unique_ptr<EmptyHandleCounter> emptyHandles_;
};

}  // namespace frock
