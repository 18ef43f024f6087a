/*
 * Turns the command line into one run of the game. Options, script, language and folders are
 * settled first, then the engine is built, given its advertising service and handed to a driver,
 * whose result becomes the exit code. The order matters: stop signals are blocked before anything
 * else, the language is chosen before the engine starts its workers, and the service is in place
 * before the first scene opens.
 */
#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "core/LoadingScene.h"
#include "core/SceneTable.h"
#include "platform/ads/OfflineAdService.h"
#include "platform/driver/Driver.h"
#include "platform/driver/Options.h"
#include "platform/driver/RunWatch.h"
#include "platform/driver/Script.h"
#include "platform/engine/AssetsLocation.h"
#include "platform/engine/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HomeFolder.h"
#include "platform/engine/Language.h"
#include "platform/engine/Trace.h"

namespace {
// The driver and the opening call at the end of main both take the name from here, so they cannot
// disagree.
constexpr const char* kFirstScene = "TitleScene";

// A signal before the game has a trace: nothing to finish, only to end.
int stoppedBeforeTheGame(int signal) {
    std::cerr << "frockshop: stopped by signal " << signal << '\n';
    // The shell's convention for a run ended by a signal: Ctrl-C (2) gives 130 and TERM (15) gives
    // 143.
    return 128 + signal;
}
}  // namespace

// Before the engine exists, a bad option, script, settings folder or assets folder returns 2 and a
// missing display returns 1, each with a message on standard error.
int main(int argc, char** argv) {
    using namespace frock;
    // Before any library can start a thread or install a handler of its own:
    // from here on a TERM or Ctrl-C, however early, ends the run.
    driver::RunWatch::blockStopSignals();
    driver::RunWatch watch;
    const EnvFn env = [](const char* name) { return std::getenv(name); };

    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = driver::parseOptions(args);
    if (auto* err = std::get_if<driver::OptionsError>(&parsed)) {
        std::cerr << "frockshop: " << err->message << '\n' << driver::helpPointer() << '\n';
        return 2;
    }
    // A reference into parsed, which stays alive until main returns.
    const auto& opts = std::get<driver::Options>(parsed);
    // Help and version are answered before the display, folders and assets are looked at, so they
    // work where the game itself could not start.
    if (opts.help) {
        std::cout << driver::usage();
        return 0;
    }
    if (opts.version) {
        std::cout << driver::versionText() << '\n';
        return 0;
    }

    if (!opts.headless && !displayNamed(env)) {
        std::cerr << "frockshop: no display to show the game on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set); start it from the desktop, or see --headless\n";
        return 1;
    }

    // Loaded this early so that a bad script ends the run before a window opens. Without a script
    // path it stays empty and the driver is given none.
    std::optional<driver::Script> script;
    if (!opts.scriptPath.empty()) {
        auto loaded = driver::loadScript(opts.scriptPath);
        if (auto* err = std::get_if<driver::ParseError>(&loaded)) {
            std::cerr << "frockshop: " << err->message << '\n';
            return 2;
        }
        script = std::move(std::get<driver::Script>(loaded));
    }

    // Before the engine starts its workers: choosing may name the language
    // in the environment.
    chooseLanguage(locateLocale(runningExecutable(),
                                {FROCK_LOCALE_FROM_BIN, FROCK_BUILD_DIR, FROCK_BUILD_LOCALE}));
    EngineOptions eo;
    // A folder named by the user is taken as it is, with no search; either way it must pass the
    // check for scenes below.
    eo.assets = opts.assets.empty()
                    ? locateAssets(runningExecutable(),
                                   {FROCK_ASSETS_FROM_BIN, FROCK_BUILD_DIR, FROCK_DEFAULT_ASSETS})
                    : opts.assets;
    if (!opts.dataDir.empty()) {
        eo.dataDir = opts.dataDir;
    } else if (auto dir = driver::defaultDataDir(env, homeFolder(env))) {
        eo.dataDir = std::move(*dir);
        // Filled only beside the default folder: when the user names a data folder, no former one
        // is passed on.
        eo.formerDataDir = driver::formerDataDir(env, homeFolder(env)).value_or("");
    } else {
        std::cerr << "frockshop: no folder for the saved settings: no HOME, no home for this "
                     "user in the password database, and the working folder is gone (see "
                     "--data-dir)\n";
        return 2;
    }
    eo.headless = opts.headless;
    eo.window = !opts.headless;
    eo.fitDisplay = true;
    eo.fullscreen = opts.fullscreen;
    eo.seed = opts.seed;
    eo.network = opts.network;
    eo.tracePath = opts.tracePath;
    eo.screenshotDir = opts.screenshotDir;
    eo.picturesDir = opts.picturesDir;
    eo.verbose = opts.verbose;
    // With an error code the check does not throw, and the message can add the system's reason
    // when there is one.
    std::error_code ec;
    if (!std::filesystem::is_directory(eo.assets / "scenes", ec)) {
        std::cerr << "frockshop: " << (ec ? "cannot read the assets in " : "no scenes in ")
                  << driver::quote(eo.assets.string());
        if (ec) std::cerr << ": " << ec.message();
        std::cerr << " (see --assets)\n";
        return 2;
    }
    // Catches a signal that came during the setup above, before the engine is built; zero means
    // none came.
    if (const int s = watch.stopSignal()) return stoppedBeforeTheGame(s);

    Engine engine(eo);
    // A run is for its trace: one that cannot be written is no run.
    if (engine.trace().failed()) return 1;
    watch.watchTrace(&engine.trace());
    OfflineAdService::Settings ads;
    ads.fill = opts.adFill.value_or(true);
    ads.houseAdverts = opts.ads == driver::AdNetwork::House;
    // Headless runs repeat frame for frame; a window never waits for the network.
    ads.deterministic = opts.headless;
    // Must come before openScene: behaviours use the service as soon as they wake, as AdsManager
    // does when it configures its units.
    engine.setAdService(std::make_unique<OfflineAdService>(engine.store(), engine.trace(),
                                                           engine.app(), eo.assets / "art", ads));
    // Only scenes whose file is there are offered to the driver: 1.MainScene counts if
    // scenes/1.MainScene.json exists.
    std::vector<int> reachable;
    for (Scene s : kEveryScene)
        if (std::filesystem::exists(eo.assets / "scenes" / (std::string(sceneFor(s)) + ".json"),
                                    ec))
            reachable.push_back(number(s));
    driver::Driver d(engine, {kFirstScene, [](int n) { LoadingScene::LoadScene(n); }, reachable});
    d.watchWith(watch);
    if (script) d.setScript(std::move(*script));
    // Zero runs leaves the automatic player off, and zero sessions the monkey. Both take the same
    // seed as the engine.
    if (opts.autoplayRuns > 0) d.setAutoplay(opts.autoplayRuns, opts.seed);
    if (opts.monkeySessions > 0) d.setMonkey(opts.monkeySessions, opts.monkeyEvents, opts.seed);
    d.setMaxTime(opts.maxTime);
    // A signal from here on reaches the trace: the first step sees it.
    engine.openScene(kFirstScene);
    return d.run();
}
