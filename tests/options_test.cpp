// The command line as GNU programs take it: both forms of a value, short
// names, abbreviations, and errors that name the option and the value.
#include "platform/driver/Options.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GameBinary.h"

namespace {

using frock::driver::AdNetwork;
using frock::driver::Options;
using frock::driver::OptionsError;
using Args = std::vector<std::string>;

// Joins the arguments with single spaces for failure messages, so {"--seed", "5"} reads "--seed
// 5". Nothing is quoted: an argument that itself holds a space, such as the pictures folder below,
// looks like two. No check compares this text, so that costs nothing.
std::string joined(const Args& args) {
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

// The check is a predicate rather than a whole expected Options, so a row states just the fields
// it cares about and a new option leaves the old rows alone.
struct Taken {
    Args args;
    std::function<bool(const Options&)> holds;
};

// Besides the two forms of a value, the rows fix some less obvious rules. The last of a repeated
// option wins ("--seed 1 --seed=7" gives 7), "--head" is enough for --headless, "-hV" sets both
// flags, and a bare --autoplay means one run.
TEST(Options, ValuesAreTakenInEitherFormAndOptionsInAnyOrder) {
    const std::vector<Taken> cases = {
        {{},
         [](const Options& o) {
             // An empty command line pins the defaults, seed 1 among them; change a default and
             // this row must follow.
             return !o.headless && !o.help && o.seed == 1 && o.ads == AdNetwork::None && !o.verbose;
         }},
        {{"--seed=5"}, [](const Options& o) { return o.seed == 5; }},
        {{"--seed", "5"}, [](const Options& o) { return o.seed == 5; }},
        {{"--seed", "1", "--seed=7"}, [](const Options& o) { return o.seed == 7; }},
        {{"--trace", "t.jsonl", "--headless"},
         [](const Options& o) { return o.tracePath == "t.jsonl" && o.headless; }},
        {{"--pictures-dir=/tmp/kid photos"},
         [](const Options& o) { return o.picturesDir == "/tmp/kid photos"; }},
        {{"--monkey", "3", "--events=20"},
         [](const Options& o) { return o.monkeySessions == 3 && o.monkeyEvents == 20; }},
        {{"--autoplay"}, [](const Options& o) { return o.autoplayRuns == 1; }},
        {{"--autoplay=4"}, [](const Options& o) { return o.autoplayRuns == 4; }},
        {{"--max-time", "0.5"}, [](const Options& o) { return o.maxTime == 0.5; }},
        {{"--network=off", "--ad-fill", "on"},
         [](const Options& o) { return o.network == false && o.adFill == true; }},
        {{"--head", "--scri=s"},
         [](const Options& o) { return o.headless && o.scriptPath == "s"; }},
        {{"--verbose"}, [](const Options& o) { return o.verbose; }},
        {{"--ads", "house"}, [](const Options& o) { return o.ads == AdNetwork::House; }},
        {{"--ads=house", "--ads=none"}, [](const Options& o) { return o.ads == AdNetwork::None; }},
        {{"-h"}, [](const Options& o) { return o.help; }},
        {{"--help"}, [](const Options& o) { return o.help; }},
        {{"-V"}, [](const Options& o) { return o.version; }},
        {{"--version"}, [](const Options& o) { return o.version; }},
        {{"-hV"}, [](const Options& o) { return o.help && o.version; }},
        // A value that looks like an option is still the value.
        {{"--data-dir", "--weird"}, [](const Options& o) { return o.dataDir == "--weird"; }},
    };
    for (const Taken& c : cases) {
        const auto parsed = frock::driver::parseOptions(c.args);
        const auto* o = std::get_if<Options>(&parsed);
        // The assertion must come before the pointer is used below. Its message is evaluated just
        // when the check fails, which is why std::get may ask for the error here: on a successful
        // parse it would throw.
        ASSERT_NE(o, nullptr) << joined(c.args) << ": " << std::get<OptionsError>(parsed).message;
        EXPECT_TRUE(c.holds(*o)) << joined(c.args);
    }
}

// Messages carry the option's full name even when it was abbreviated: "--vers=1" is reported as
// --version. In a cluster of short names just the unknown letter is named, so "-hx" complains of
// '-x'. An empty joined value, as in "--trace=", counts as a missing one.
TEST(Options, ABadCommandLineIsOneLineNamingTheOptionAndTheValue) {
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--headless", "-hx"}, "unknown option '-x'"},
        {{"--a"},
         "option '--a' is short for more than one: --ads, --assets, --ad-fill, --autoplay"},
        {{"--headless=yes"}, "--headless takes no value, not 'yes'"},
        {{"--vers=1"}, "--version takes no value, not '1'"},
        {{"--network", "maybe"}, "--network takes on or off, not 'maybe'"},
        {{"--ads", "all"}, "--ads takes none or house, not 'all'"},
        {{"--verb=1"}, "--verbose takes no value, not '1'"},
        {{"--ad-fill=yes"}, "--ad-fill takes on or off, not 'yes'"},
        {{"--seed=-1"}, "--seed takes a whole number, not '-1'"},
        {{"--seed", "3x"}, "--seed takes a whole number, not '3x'"},
        {{"--max-time", "inf"}, "--max-time takes seconds (0 or more), not 'inf'"},
        {{"--autoplay=0"}, "--autoplay takes a number of runs from 1 to 1000, not '0'"},
        {{"--monkey", "many"}, "--monkey takes a number of sessions from 1 to 1000000, not 'many'"},
        {{"--events=0"}, "--events takes a number of events from 1 to 10000000, not '0'"},
        {{"--headless", "--pictures-dir"}, "--pictures-dir needs a value"},
        {{"--trace="}, "--trace needs a value"},
        {{"--autoplay="}, "--autoplay needs a value"},
        // An optional value is only ever joined to its option.
        {{"--autoplay", "4"}, "unexpected argument '4' (the game takes options only)"},
        {{"--", "--headless"}, "unexpected argument '--headless' (the game takes options only)"},
        {{"--script", "s.txt", "--autoplay"},
         "--script, --autoplay and --monkey cannot be used together"},
    };
    for (const auto& [args, message] : cases) {
        const auto parsed = frock::driver::parseOptions(args);
        const auto* e = std::get_if<OptionsError>(&parsed);
        ASSERT_NE(e, nullptr) << joined(args);
        // The whole text is compared, so rewording a message, or adding an option that starts with
        // "--a", means changing the rows above.
        EXPECT_EQ(e->message, message) << joined(args);
        // A parse after a failed one starts afresh.
        const auto next = frock::driver::parseOptions({"--seed", "9"});
        ASSERT_TRUE(std::holds_alternative<Options>(next)) << "after " << joined(args);
        // 9 differs from the default seed of 1, so this also shows that the value was read and not
        // merely left at its default.
        EXPECT_EQ(std::get<Options>(next).seed, 9u) << "after " << joined(args);
    }
}

// getline drops the newline, so a line of exactly 80 characters passes. The size is in bytes, so a
// character outside ASCII would count more than once.
TEST(Options, TheHelpFitsAnEightyColumnTerminal) {
    std::istringstream lines(frock::driver::usage());
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// What a shell sees: help and version on stdout with status 0, an error on
// stderr with where to look, status 2, and no game started.
TEST(GameBinaryRun, HelpVersionAndErrorsFollowGnuConventions) {
    // Both streams are given for each row, so an empty string is a check too: that stream must
    // stay silent.
    struct Case {
        Args args;
        int status;
        std::string out, err;
    };
    // helpPointer() comes without a line end, which the program's error output has.
    const std::string pointer = frock::driver::helpPointer() + "\n";
    // The help rows compare with usage() itself, so editing the help text needs no change here.
    // FROCK_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    const std::vector<Case> cases = {
        {{"-h"}, 0, frock::driver::usage(), ""},
        {{"--help"}, 0, frock::driver::usage(), ""},
        {{"-V"}, 0, "frockshop " FROCK_VERSION "\n", ""},
        {{"--version"}, 0, "frockshop " FROCK_VERSION "\n", ""},
        {{"--bogus"}, 2, "", "frockshop: unknown option '--bogus'\n" + pointer},
        {{"--network=maybe"},
         2,
         "",
         "frockshop: --network takes on or off, not 'maybe'\n" + pointer},
        {{"--trace"}, 2, "", "frockshop: --trace needs a value\n" + pointer},
    };
    GameBinary game;
    // These checks don't stop the loop, so one run reports each row that differs, with its status,
    // stdout and stderr apart.
    for (const Case& c : cases) {
        const GameRun r = game.runExactly(c.args);
        EXPECT_EQ(r.status, c.status) << joined(c.args);
        EXPECT_EQ(r.out, c.out) << joined(c.args);
        EXPECT_EQ(r.err, c.err) << joined(c.args);
    }
}

}  // namespace
