// A live game (drawn, not headless) builds each scene it opens on its loading
// worker and rasterises the scene's pictures there, the scene the title
// opens at once included: its main thread only uploads them, so no frame
// stops for a full-view picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Registry.h"

namespace {

struct Shown {
    int pictures = 0, ready = 0;
};

// The pictures the active objects show, and how many of them have a raster
// waiting for their first draw.
Shown shownPictures(frock::Engine& engine) {
    Shown s;
    engine.world().forEach([&](frock::Object& o) {
        if (!o.active()) return;
        for (const frock::PictureRef* p :
             {o.sprite ? &o.sprite->picture : nullptr, o.image ? &o.image->picture : nullptr}) {
            if (!p || !*p) continue;
            ++s.pictures;
            if (frock::rastersAhead(*p) > 0) ++s.ready;
        }
    });
    return s;
}

TEST(LiveSceneOpen, EveryOpenedScenesPicturesAreRasterisedBeforeItsFirstDraw) {
    const auto data =
        std::filesystem::temp_directory_path() / ("frock-live-open-" + std::to_string(::getpid()));
    frock::Registry::instance().resetStatics();
    {
        frock::EngineOptions o;
        o.assets = FROCK_TEST_ASSETS;
        o.dataDir = data;
        o.headless = false;
        o.network = false;
        frock::Engine engine(o);
        engine.openScene("TitleScene");
        engine.frame(1.0f / 60);
        for (const bool atOnce : {true, false}) {
            SCOPED_TRACE(atOnce ? "opened at once, as the title does" : "opened in the background");
            const std::string next = atOnce ? "LoadingScene" : "2.LevelSelectionScene";
            if (atOnce)
                engine.openScene(next);
            else
                engine.openSceneInBackground(next);
            // Frames without game time while the worker builds it: no
            // routine of the scene on screen moves the game on meanwhile.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (engine.activeSceneName() != next && std::chrono::steady_clock::now() < until) {
                engine.frame(0);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_EQ(engine.activeSceneName(), next) << engine.lastSceneError();
            // Nothing has drawn it yet: this engine has no window.
            const Shown s = shownPictures(engine);
            EXPECT_GT(s.pictures, 0);
            EXPECT_EQ(s.ready, s.pictures);
        }
    }
    std::filesystem::remove_all(data);
}

}  // namespace
