/*
 * Plays the game in a real window and records how long its frames take, first through one
 * automatic run and then through the scripted lines. Both go through the same engine and the same
 * timing loop, which adds its parts to the result. The automatic run is split by scene, while a
 * labelled script line makes one part. The scripted lines depend on their order, since each starts
 * in the scene the one before left open.
 */
#include "bench/Hitches.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <variant>

#include "bench/Stats.h"
#include "core/LoadingScene.h"
#include "core/SceneTable.h"
#include "platform/ads/OfflineAdService.h"
#include "platform/driver/Driver.h"
#include "platform/driver/Script.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

// A script's lines, each a part of its own: the dressing room, three photos
// a second apart, then the menu and its gallery. The frames run unpaced, so
// a scene's load on a busy machine takes more of the game's seconds: the
// waits for one are long.
const char* const kScripted[][2] = {
    {"", "goto 9\nwait 10\n"},
    {"photo press", "tap CameraBtn\nwait 1\n"},
    {"photo press", "tap CameraBtn\nwait 1\n"},
    {"photo press", "tap CameraBtn\nwait 1\n"},
    {"", "goto 0\nwait 10\n"},
    {"gallery open", "tap GalleryButton\nwait 0.5\n"},
    {"gallery next", "tap GalleryNext\nwait 0.5\n"},
    {"gallery next", "tap GalleryNext\nwait 0.5\n"},
    {"gallery previous", "tap GalleryPrevious\nwait 0.5\n"},
};

}  // namespace

HitchCost measureHitches() {
    HitchCost cost;
    const fs::path scratch =
        fs::temp_directory_path() / ("frock-bench-hitches-" + std::to_string(getpid()));
    // The process id keeps two runs at once apart; this clears what an earlier process with the
    // same id may have left.
    fs::remove_all(scratch);
    // Registered statics such as AdsManager::instance would otherwise carry over from an engine
    // used earlier in this process.
    frock::Registry::instance().resetStatics();
    frock::EngineOptions o;
    o.assets = FROCK_TEST_ASSETS;
    o.dataDir = scratch / "data";
    o.picturesDir = scratch / "pictures";
    o.headless = false;
    o.window = true;
    o.network = false;
    {
        // Kept to this inner block so that the engine is gone before its data folder is removed at
        // the end.
        frock::Engine engine(o);
        if (!engine.renderer()) {
            cost.error = "no window could be opened";
            return cost;
        }
        frock::OfflineAdService::Settings ads;
        ads.deterministic = false;
        engine.setAdService(std::make_unique<frock::OfflineAdService>(
            engine.store(), engine.trace(), engine.app(), o.assets / "art", ads));
        std::vector<int> reachable;
        for (int n = 0; n <= 10; ++n)
            if (sceneForNumber(n)) reachable.push_back(n);
        const frock::driver::Driver::Hooks hooks{
            "TitleScene", [](int n) { LoadingScene::LoadScene(n); }, reachable};
        // Each part's frames, timed as the game's loop runs them.
        const auto play = [&](frock::driver::Driver& d, const std::string& label) {
            std::string scene = engine.activeSceneName();
            HitchCost::Part* part = nullptr;
            int inPart = 0;
            while (true) {
                const auto t0 = std::chrono::steady_clock::now();
                const bool more = d.step();
                const double ms = millisecondsSince(t0);
                if (!more) break;
                // Read after the step, so the frame that swaps a scene in is counted for the new
                // scene.
                const std::string now = engine.activeSceneName();
                if (!part || (label.empty() && now != scene)) {
                    scene = now;
                    cost.parts.push_back({label.empty() ? now : label});
                    // Taken afresh after each push_back, which may move the parts in memory.
                    part = &cost.parts.back();
                    inPart = 0;
                }
                ++part->frames;
                // Frames of 40, 12 and 55 ms give a firstMs of 40 and a worstMs of 55.
                if (inPart++ < 2) part->firstMs = std::max(part->firstMs, ms);
                part->worstMs = std::max(part->worstMs, ms);
            }
        };
        {
            frock::driver::Driver d(engine, hooks);
            d.setAutoplay(1, 1);
            engine.openScene("TitleScene");
            play(d, "");
        }
        // The grown-up's questions answered, as after a first start.
        engine.store().setInt("Consent", 1);
        // Here the key's presence is enough: ConcentAndPolicy hides its panel whatever the value.
        // Consent must not be 0, or the menu's popup would come up and stop game time.
        engine.store().setInt("ConsentSet", 0);
        for (const auto& [label, text] : kScripted) {
            auto parsed = frock::driver::parseScript(text);
            if (!std::holds_alternative<frock::driver::Script>(parsed)) {
                cost.error = std::string("a bad script line: ") + text;
                // Leaves the loop rather than the function, so the parts played so far are
                // returned and the folder is still removed.
                break;
            }
            // A new driver for each line, but the same engine: the photo taps need the scene that
            // "goto 9" opened.
            frock::driver::Driver d(engine, hooks);
            d.setScript(std::get<frock::driver::Script>(std::move(parsed)));
            // The moving on between scenes is not the part measured.
            const std::size_t before = cost.parts.size();
            play(d, label);
            // Drops the parts an unlabelled line added, leaving those of the automatic run and of
            // the labelled lines.
            if (std::string(label).empty()) cost.parts.resize(before);
        }
    }
    fs::remove_all(scratch);
    return cost;
}
