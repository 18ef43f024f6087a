#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/HomeFolder.h"

namespace frock::driver {

// Which advertising network the game's calls reach.
enum class AdNetwork {
    None,   // a desktop has none: every load fails and nothing is drawn
    House,  // the game's own house adverts, served offline
};

// The game's command line.
struct Options {
    bool headless = false;
    std::filesystem::path dataDir;  // empty: the user's data folder
    std::filesystem::path assets;   // empty: the assets the build was made from
    std::optional<bool> network;
    std::uint64_t seed = 1;
    std::optional<double> maxTime;
    std::filesystem::path screenshotDir = "screenshots";
    std::filesystem::path picturesDir;  // empty: "Frockshop" in the user's pictures folder
    std::string tracePath;
    std::filesystem::path scriptPath;
    int autoplayRuns = 0;    // 0: no autoplay
    int monkeySessions = 0;  // 0: no monkey
    int monkeyEvents = 10000;
    std::optional<bool> adFill;
    std::optional<bool> fullscreen;  // --fullscreen or --window, for this start only
    AdNetwork ads = AdNetwork::None;
    bool verbose = false;  // diagnostic lines on stderr too
    bool help = false;
    bool version = false;
};

struct OptionsError {
    std::string message;  // one line naming the option and, for a bad value, the value
};

// GNU conventions, through getopt_long: "--opt=value" and "--opt value", a
// long option shortened to any prefix only it has, options and other words
// in any order, "--" ending the options. The last of a repeated option
// counts. Not reentrant: getopt keeps its place in globals.
std::variant<Options, OptionsError> parseOptions(const std::vector<std::string>& args);
std::string usage();
// The first line of --version: the program and its version.
std::string versionText();
// The line after an error that tells where the options are explained.
std::string helpPointer();

// $XDG_STATE_HOME/frockshop, else <home>/.local/state/frockshop, else (no home
// known) frockshop-data in the working folder; nothing when that is gone too.
std::optional<std::filesystem::path> defaultDataDir(
    const EnvFn& env, const std::optional<std::filesystem::path>& home);
// Where earlier versions kept the settings, moved from on the first start:
// $XDG_DATA_HOME/frockshop, else <home>/.local/share/frockshop.
std::optional<std::filesystem::path> formerDataDir(
    const EnvFn& env, const std::optional<std::filesystem::path>& home);

}  // namespace frock::driver
