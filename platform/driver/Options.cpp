#include "platform/driver/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace frock::driver {

namespace {
bool toNumber(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}
bool toInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}
std::optional<bool> onOff(const std::string& s) {
    if (s == "on") return true;
    if (s == "off") return false;
    return std::nullopt;
}
}  // namespace

std::string usage() {
    return "usage: frockshop [options]\n"
           "  --headless            no window and no sound; fixed 1/60 s frames, as fast as it "
           "goes\n"
           "  --data-dir DIR        where the saved settings live (default: "
           "$XDG_DATA_HOME/frockshop)\n"
           "  --pictures-dir DIR    where photos are saved (default: Frockshop in the pictures\n"
           "                        folder that `xdg-user-dir PICTURES` names)\n"
           "  --assets DIR          the game's assets (default: the ones it was built with)\n"
           "  --network on|off      pretend the network is there or not\n"
           "  --ad-fill on|off      make every advertisement load succeed or fail\n"
           "  --seed N              seed for the game's random numbers\n"
           "  --max-time S          stop after S seconds\n"
           "  --screenshot-dir DIR  where `shot` writes its pictures (default: screenshots)\n"
           "  --trace FILE          write what happens as JSON Lines\n"
           "  --script FILE         play a script of commands\n"
           "  --autoplay[=N]        let the built-in player play N whole runs (default 1), then "
           "quit\n"
           "  --monkey=N            N sessions of random presses, drags, back keys and scene\n"
           "                        jumps, each ended by the built-in player (a scene it cannot\n"
           "                        finish is a failure)\n"
           "  --events=N            events in each monkey session (default 10000)\n"
           "  --help                this text\n";
}

std::optional<std::filesystem::path> defaultDataDir(
    const EnvFn& env, const std::optional<std::filesystem::path>& home) {
    if (const char* x = env("XDG_DATA_HOME"); x && *x)
        return std::filesystem::path(x) / "frockshop";
    if (home) return *home / ".local" / "share" / "frockshop";
    // No home at all: the folder the game was started in, if it is still there.
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec);
    if (ec) return std::nullopt;
    return here / "frockshop-data";
}

std::variant<Options, OptionsError> parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir" || a == "--pictures-dir" || a == "--assets" ||
                   a == "--screenshot-dir" || a == "--trace" || a == "--script" ||
                   a == "--network" || a == "--ad-fill" || a == "--seed" || a == "--max-time") {
            if (!value(v) || v.empty()) return OptionsError{a + " needs a value"};
            if (a == "--data-dir") {
                o.dataDir = v;
            } else if (a == "--pictures-dir") {
                o.picturesDir = v;
            } else if (a == "--assets") {
                o.assets = v;
            } else if (a == "--screenshot-dir") {
                o.screenshotDir = v;
            } else if (a == "--trace") {
                o.tracePath = v;
            } else if (a == "--script") {
                o.scriptPath = v;
            } else if (a == "--network" || a == "--ad-fill") {
                auto b = onOff(v);
                if (!b) return OptionsError{a + " takes on or off, not '" + v + "'"};
                (a == "--network" ? o.network : o.adFill) = b;
            } else if (a == "--seed") {
                long long n = 0;
                if (!toInt(v, n) || n < 0)
                    return OptionsError{"--seed takes a whole number, not '" + v + "'"};
                o.seed = static_cast<std::uint64_t>(n);
            } else {
                double s = 0;
                if (!toNumber(v, s) || s < 0)
                    return OptionsError{"--max-time takes seconds (0 or more), not '" + v + "'"};
                o.maxTime = s;
            }
        } else if (a == "--autoplay") {
            o.autoplayRuns = 1;
        } else if (a.rfind("--autoplay=", 0) == 0) {
            long long n = 0;
            if (!toInt(a.substr(11), n) || n < 1 || n > 1000)
                return OptionsError{"--autoplay=N takes a number of runs from 1 to 1000"};
            o.autoplayRuns = static_cast<int>(n);
        } else if (a.rfind("--monkey=", 0) == 0) {
            long long n = 0;
            if (!toInt(a.substr(9), n) || n < 1 || n > 1000000)
                return OptionsError{"--monkey=N takes a number of sessions from 1 to 1000000"};
            o.monkeySessions = static_cast<int>(n);
        } else if (a.rfind("--events=", 0) == 0) {
            long long n = 0;
            if (!toInt(a.substr(9), n) || n < 1 || n > 10000000)
                return OptionsError{"--events=N takes a number of events from 1 to 10000000"};
            o.monkeyEvents = static_cast<int>(n);
        } else {
            return OptionsError{"unknown option '" + a + "'"};
        }
    }
    if ((!o.scriptPath.empty()) + (o.autoplayRuns > 0) + (o.monkeySessions > 0) > 1)
        return OptionsError{"--script, --autoplay and --monkey cannot be used together"};
    return o;
}

}  // namespace frock::driver
