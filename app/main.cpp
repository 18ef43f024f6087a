/*
 * Runs the game from its command line. The options are parsed first, then the script if a path was
 * given, then the assets folder is checked; a failure in one of these prints to standard error and
 * returns 2 before an engine exists. The engine then gets its advertising service and a driver,
 * which may be handed a script, autoplay runs or monkey sessions. The driver's run() gives the
 * exit status.
 */
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "core/LoadingScene.h"
#include "core/SceneTable.h"
#include "platform/ads/OfflineAdService.h"
#include "platform/driver/Driver.h"
#include "platform/driver/Options.h"
#include "platform/engine/AssetsLocation.h"
#include "platform/engine/Engine.h"

namespace {
constexpr const char* kFirstScene = "TitleScene";
}

int main(int argc, char** argv) {
    using namespace frock;
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = driver::parseOptions(args);
    if (auto* err = std::get_if<driver::OptionsError>(&parsed)) {
        std::cerr << "frockshop: " << err->message << "\n\n" << driver::usage();
        return 2;
    }
    const auto& opts = std::get<driver::Options>(parsed);
    if (opts.help) {
        std::cout << driver::usage();
        return 0;
    }

    // Stays empty when no script path is given, and setScript is then skipped.
    std::optional<driver::Script> script;
    if (!opts.scriptPath.empty()) {
        auto loaded = driver::loadScript(opts.scriptPath);
        if (auto* err = std::get_if<driver::ParseError>(&loaded)) {
            std::cerr << "frockshop: " << err->message << '\n';
            return 2;
        }
        script = std::move(std::get<driver::Script>(loaded));
    }

    EngineOptions eo;
    // A folder named in the options wins; otherwise locateAssets gets the running executable and
    // three paths fixed at build time.
    eo.assets = opts.assets.empty()
                    ? locateAssets(runningExecutable(),
                                   {FROCK_ASSETS_FROM_BIN, FROCK_BUILD_DIR, FROCK_DEFAULT_ASSETS})
                    : opts.assets;
    eo.dataDir = opts.dataDir.empty() ? driver::defaultDataDir() : opts.dataDir;
    eo.headless = opts.headless;
    eo.window = !opts.headless;
    eo.seed = opts.seed;
    eo.network = opts.network;
    eo.tracePath = opts.tracePath;
    eo.screenshotDir = opts.screenshotDir;
    eo.picturesDir = opts.picturesDir;
    if (!std::filesystem::is_directory(eo.assets / "scenes")) {
        std::cerr << "frockshop: no scenes in " << eo.assets << " (see --assets)\n";
        return 2;
    }

    Engine engine(eo);
    OfflineAdService::Settings ads;
    ads.fill = opts.adFill.value_or(true);
    // Headless runs repeat frame for frame; a window never waits for the network.
    ads.deterministic = opts.headless;
    engine.setAdService(std::make_unique<OfflineAdService>(engine.store(), engine.trace(),
                                                           engine.app(), eo.assets / "art", ads));
    // Keeps those numbers from 0 to 10 that have a scene name and whose json file is in the
    // assets. The null test must come first, since a std::string cannot be built from null.
    std::vector<int> reachable;
    for (int n = 0; n <= 10; ++n)
        if (const char* scene = sceneForNumber(n);
            scene && std::filesystem::exists(eo.assets / "scenes" / (std::string(scene) + ".json")))
            reachable.push_back(n);
    driver::Driver d(engine, {kFirstScene, [](int n) { LoadingScene::LoadScene(n); }, reachable});
    if (script) d.setScript(std::move(*script));
    // A count of zero leaves autoplay off. The engine, autoplay and the monkey get the same seed,
    // so one option sets them all.
    if (opts.autoplayRuns > 0) d.setAutoplay(opts.autoplayRuns, opts.seed);
    if (opts.monkeySessions > 0) d.setMonkey(opts.monkeySessions, opts.monkeyEvents, opts.seed);
    d.setMaxTime(opts.maxTime);
    // Installed after the engine, over whatever its libraries set up, so
    // Ctrl-C or a TERM ends a headless run with its trace finished.
    std::signal(SIGINT, driver::Driver::requestStop);
    std::signal(SIGTERM, driver::Driver::requestStop);
    engine.openScene(kFirstScene);
    return d.run();
}
