// A game started where no display is named says so and ends, rather than
// playing on SDL's offscreen driver where nobody sees it.
#include "platform/engine/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "GameBinary.h"

namespace {

using Env = std::map<std::string, std::string>;

TEST(Display, AWindowNeedsANamedDisplayOrAChosenDriver) {
    // An empty value counts the same as an unset one: the second row expects false with both
    // variables empty, while the sixth expects true because WAYLAND_DISPLAY still holds wayland-1.
    const std::vector<std::pair<Env, bool>> cases = {
        {{}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
        {{{"HOME", "/home/kid"}}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-1"}}, true},
        {{{"SDL_VIDEODRIVER", "kmsdrm"}}, true},
    };
    for (const auto& [vars, named] : cases) {
        // Answers as getenv does, with null for a name that is absent and "" for one set to
        // nothing, so the rows keep those two cases apart. The pointer leads into vars, which
        // outlives the lambda.
        const frock::EnvFn env = [&vars](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
        std::string shown;
        for (const auto& [k, v] : vars) shown += k + "=" + v + " ";
        EXPECT_EQ(frock::displayNamed(env), named) << shown;
    }
}

// The test's own environment, without the display's variables while it lives.
class NoDisplay {
  public:
    // Each value is copied into saved_ before its variable is unset, since getenv's pointer need
    // not stay valid afterwards. A variable that was not set gets no entry.
    NoDisplay() {
        for (const char* name : kNames) {
            if (const char* v = std::getenv(name)) saved_[name] = v;
            ::unsetenv(name);
        }
    }
    // Puts back just what was saved, so a variable unset at the start is not turned into an empty
    // one.
    ~NoDisplay() {
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }
    // A copy would write the saved values back a second time, at its own end.
    NoDisplay(const NoDisplay&) = delete;
    NoDisplay& operator=(const NoDisplay&) = delete;

  private:
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::map<std::string, std::string> saved_;
};

TEST(GameBinaryRun, WithNoDisplayTheGameSaysSoAndExitsWithOne) {
    GameBinary game;
    // Lives to the end of the test, so both runs below happen with the three variables gone.
    const NoDisplay none;
    const std::vector<std::string> common = {"--data-dir",     game.dataDir().string(),
                                             "--trace",        game.tracePath().string(),
                                             "--max-time",     "8",
                                             "--pictures-dir", game.picturesDir().string()};
    GameRun r = game.runExactly(common);
    EXPECT_EQ(r.status, 1) << r.err;
    // The whole of the error output is compared, so one extra line of logging fails this too.
    EXPECT_EQ(r.err,
              "frockshop: no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY "
              "is set); start it from the desktop, or see --headless\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.trace.empty()) << "the game never started";

    // Headless, it needs none.
    auto headless = common;
    headless.insert(headless.begin(), {"--headless", "--network", "off"});
    headless.insert(headless.end(), {"--max-time", "3"});
    r = game.runExactly(headless);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.events("scene").empty());
}

}  // namespace
