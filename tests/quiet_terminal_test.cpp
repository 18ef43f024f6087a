// What the terminal a game was started from hears: nothing from a normal
// run but real problems; with --verbose every diagnostic line as well, as
// the trace has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "GameBinary.h"

namespace {

using Args = std::vector<std::string>;

// Pulls the text field out of the log events in the run's trace, which gives the reference that
// the terminal output is compared with.
std::vector<std::string> loggedLines(const GameRun& r) {
    std::vector<std::string> lines;
    for (const auto& e : r.events("log")) lines.push_back(e["text"]);
    return lines;
}

// Ends each line with a newline, so the result can be compared with stderr as one string. An empty
// list gives an empty string.
std::string asLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

struct LoggingRun {
    const char* what;
    Args args;
    std::string script;
    // Searched for one by one as whole lines, so other lines may stand between them and their
    // order here does not matter.
    std::vector<std::string> diagnostics;  // lines the run must log
};

TEST(GameBinaryRun, DiagnosticLinesReachTheTerminalOnlyWithVerbose) {
    const std::string loading =
        ".....................Loading The Desired Scene.....................";
    const std::vector<LoggingRun> runs = {
        {"a whole run of the built-in player",
         {"--autoplay", "--seed", "1", "--network", "on", "--max-time", "600"},
         "",
         {loading, "Loading at 20%: an interstitial is due when this loading screen ends",
          "pressed"}},
        {"the exit dialog's yes",
         {},
         "wait 5\ntap #UIEffectAndAdsScript.PrivacyPolicyPopUpButtonPressed\n"
         "press #ConcentAndPolicy.Decline\nwait 3.2\nrelease\nkey back\n"
         "frames 2\ntap #ExitPopUp.YesButton\nwait 5\n",
         {loading, "Exit Button Pressed"}},
    };
    // The quiet run comes first because its trace supplies the reference list. The terminal must
    // stay empty although the same lines are in the trace.
    for (const LoggingRun& run : runs) {
        GameBinary game;
        const GameRun quiet = game.run(run.args, run.script);
        ASSERT_EQ(quiet.status, 0) << run.what << ": " << quiet.err;
        EXPECT_EQ(quiet.err, "") << run.what;
        EXPECT_EQ(quiet.out, "") << run.what;
        const auto logged = loggedLines(quiet);
        for (const auto& line : run.diagnostics)
            EXPECT_NE(std::find(logged.begin(), logged.end(), line), logged.end())
                << run.what << " never logs " << line;

        // The same run again, from the same first start.
        game.freshData();
        Args verbose = run.args;
        verbose.push_back("--verbose");
        const GameRun told = game.run(verbose, run.script);
        ASSERT_EQ(told.status, 0) << run.what << ": " << told.err;
        // Checked before stderr: both runs must have logged the same lines, or comparing the
        // verbose output with the quiet run's list would prove nothing.
        EXPECT_EQ(loggedLines(told), logged) << run.what;
        EXPECT_EQ(told.err, asLines(logged)) << run.what;
        EXPECT_EQ(told.out, "") << run.what;
    }
}

TEST(GameBinaryRun, ARealProblemReachesTheTerminalWithoutVerbose) {
    GameBinary game;
    // A plain file at the path given as the data folder makes creating that folder fail. The game
    // is still expected to play on and end with status 0.
    const auto notAFolder = game.dir() / "settings";
    std::ofstream(notAFolder) << "a file where the settings' folder should be";
    const GameRun r = game.run({"--data-dir", notAFolder.string()}, "wait 4\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("cannot create the folder " + notAFolder.string()), std::string::npos)
        << r.err;
    // An ordinary loading line must stay out even when a real problem is printed beside it.
    EXPECT_EQ(r.err.find("Loading The Desired Scene"), std::string::npos) << r.err;
}

}  // namespace
