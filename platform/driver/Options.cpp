/*
 * Turns the command line into an Options value or a one-line error, and builds the help from the
 * same table. An entry holds an option's name, argument kind, help lines and setter. parseOptions
 * makes getopt_long's tables from the entries, finds the entry for what getopt_long returns, and
 * lets its setter check the value and store it; the first error ends the parse. The functions for
 * the data folders stand apart from the table and work from the environment and home they are
 * given.
 */
#include "platform/driver/Options.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace frock::driver {

namespace {
// The whole text must be the number: "5s" stops short of the end and is refused, as is an empty
// text. from_chars also reads "inf" and "nan", which isfinite turns away.
bool toNumber(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}
// A number too large for a long long comes back as a range error, so it is refused and not wrapped
// or cut.
bool toInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}
// Only the two exact lower-case words count; the setters turn the empty result into their error.
std::optional<bool> onOff(const std::string& s) {
    if (s == "on") return true;
    if (s == "off") return false;
    return std::nullopt;
}
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// Sets what one option says; an error names the option and the value. The
// value is empty for an option that takes none (or an optional one left out).
using Setter = std::optional<std::string> (*)(Options&, const std::string& value);

// A whole number from `low` to `high`, or the error naming the option.
std::optional<std::string> count(const char* option, const char* what, long long low,
                                 long long high, const std::string& v, int& out) {
    long long n = 0;
    // The range is tested on the long long, before it is narrowed: 5000000000 is refused here,
    // where an int could not hold it. On an error `out` keeps what it had.
    if (!toInt(v, n) || n < low || n > high)
        return std::string(option) + " takes a number of " + what + " from " + std::to_string(low) +
               " to " + std::to_string(high) + ", not " + quoted(v);
    // The largest upper bound passed in the table is 10000000, so the number fits an int.
    out = static_cast<int>(n);
    return std::nullopt;
}

// The part of the help an option is listed in; it has no bearing on parsing.
enum class Group { Playing, Testing };

// One row of the table. The setters capture nothing, which is what lets a lambda stand as a plain
// function pointer.
struct OptionEntry {
    const char* name;
    char shortName;     // 0: none
    int argument;       // no_argument, required_argument or optional_argument
    // Null only where the option takes no argument: usage() appends it to a string for the other
    // two kinds.
    const char* value;  // the value's name in the help
    Group group;
    const char* help;  // its lines, "\n" between them, each short enough for 80 columns
    Setter set;
};

// Every option, in the order the help lists them.
const std::array kOptionEntries{
    OptionEntry{"help", 'h', no_argument, nullptr, Group::Playing, "print this help and exit",
                [](Options& o, const std::string&) -> std::optional<std::string> {
                    // Only a flag is set and the parse goes on, so a bad option after --help is
                    // still reported as an error.
                    o.help = true;
                    return std::nullopt;
                }},
    OptionEntry{"version", 'V', no_argument, nullptr, Group::Playing, "print the version and exit",
                [](Options& o, const std::string&) -> std::optional<std::string> {
                    o.version = true;
                    return std::nullopt;
                }},
    OptionEntry{"ads", 0, required_argument, "none|house", Group::Playing,
                "none (the default): no advertising network, so\n"
                "no advert is ever shown; house: the game's own\n"
                "house adverts, shown offline",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    if (v == "none")
                        o.ads = AdNetwork::None;
                    else if (v == "house")
                        o.ads = AdNetwork::House;
                    else
                        return "--ads takes none or house, not " + quoted(v);
                    return std::nullopt;
                }},
    OptionEntry{"fullscreen", 0, no_argument, nullptr, Group::Playing,
                "start full screen, this time only",
                [](Options& o, const std::string&) -> std::optional<std::string> {
                    o.fullscreen = true;
                    return std::nullopt;
                }},
    OptionEntry{"window", 0, no_argument, nullptr, Group::Playing,
                "start in a window, this time only (otherwise\n"
                "as it was left: F11 or the grown-ups' page)",
                [](Options& o, const std::string&) -> std::optional<std::string> {
                    // The same field as --fullscreen sets, so the later of the two counts; with
                    // neither it stays empty, which is different from false.
                    o.fullscreen = false;
                    return std::nullopt;
                }},
    OptionEntry{"verbose", 0, no_argument, nullptr, Group::Playing,
                "print the game's diagnostic lines on stderr too\n"
                "(they always go to the trace)",
                [](Options& o, const std::string&) -> std::optional<std::string> {
                    o.verbose = true;
                    return std::nullopt;
                }},
    OptionEntry{"data-dir", 0, required_argument, "DIR", Group::Playing,
                "where the saved settings live (default:\n"
                "$XDG_STATE_HOME/frockshop)",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    o.dataDir = v;
                    return std::nullopt;
                }},
    OptionEntry{"pictures-dir", 0, required_argument, "DIR", Group::Playing,
                "where photos are saved (default: Frockshop in the\n"
                "pictures folder that `xdg-user-dir PICTURES` names)",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    o.picturesDir = v;
                    return std::nullopt;
                }},
    OptionEntry{"assets", 0, required_argument, "DIR", Group::Playing,
                "the game's assets (default: the ones installed\n"
                "beside it)",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    o.assets = v;
                    return std::nullopt;
                }},
    OptionEntry{"headless", 0, no_argument, nullptr, Group::Testing,
                "no window and no sound; fixed 1/60 s frames, as\n"
                "fast as it goes",
                [](Options& o, const std::string&) -> std::optional<std::string> {
                    o.headless = true;
                    return std::nullopt;
                }},
    OptionEntry{"network", 0, required_argument, "on|off", Group::Testing,
                "pretend the network is there or not",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    // An empty result means a bad word here, while in the finished Options it
                    // means the option was not given. The error stops the parse, so the two are
                    // not confused.
                    o.network = onOff(v);
                    if (!o.network) return "--network takes on or off, not " + quoted(v);
                    return std::nullopt;
                }},
    OptionEntry{"ad-fill", 0, required_argument, "on|off", Group::Testing,
                "make every house advert's load succeed or fail",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    o.adFill = onOff(v);
                    if (!o.adFill) return "--ad-fill takes on or off, not " + quoted(v);
                    return std::nullopt;
                }},
    OptionEntry{"seed", 0, required_argument, "N", Group::Testing,
                "seed for the game's random numbers",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    long long n = 0;
                    // Read as a signed number so that "-1" is refused and not wrapped to a huge
                    // seed. The largest seed accepted is therefore that of a long long,
                    // 9223372036854775807.
                    if (!toInt(v, n) || n < 0)
                        return "--seed takes a whole number, not " + quoted(v);
                    o.seed = static_cast<std::uint64_t>(n);
                    return std::nullopt;
                }},
    OptionEntry{"max-time", 0, required_argument, "S", Group::Testing, "stop after S seconds",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    double s = 0;
                    // Zero is accepted, and so are fractions such as "0.5"; infinity was already
                    // refused by toNumber.
                    if (!toNumber(v, s) || s < 0)
                        return "--max-time takes seconds (0 or more), not " + quoted(v);
                    o.maxTime = s;
                    return std::nullopt;
                }},
    OptionEntry{"screenshot-dir", 0, required_argument, "DIR", Group::Testing,
                "where `shot` writes its pictures (default:\n"
                "screenshots)",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    o.screenshotDir = v;
                    return std::nullopt;
                }},
    OptionEntry{"trace", 0, required_argument, "FILE", Group::Testing,
                "write what happens as JSON Lines",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    o.tracePath = v;
                    return std::nullopt;
                }},
    OptionEntry{"script", 0, required_argument, "FILE", Group::Testing, "play a script of commands",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    o.scriptPath = v;
                    return std::nullopt;
                }},
    OptionEntry{"autoplay", 0, optional_argument, "N", Group::Testing,
                "let the built-in player play N whole runs\n"
                "(default 1), then quit",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    // A bare --autoplay arrives here as an empty value. An optional value must be
                    // joined by "=": in "--autoplay 5" the 5 is a word of its own, and
                    // parseOptions refuses it as an unexpected argument.
                    if (v.empty()) {
                        o.autoplayRuns = 1;
                        return std::nullopt;
                    }
                    return count("--autoplay", "runs", 1, 1000, v, o.autoplayRuns);
                }},
    OptionEntry{"monkey", 0, required_argument, "N", Group::Testing,
                "N sessions of random presses, drags, back keys\n"
                "and scene jumps, each ended by the built-in\n"
                "player (a scene it cannot finish is a failure)",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    // The least is 1 because 0 in the field stands for no monkey at all.
                    return count("--monkey", "sessions", 1, 1000000, v, o.monkeySessions);
                }},
    OptionEntry{"events", 0, required_argument, "N", Group::Testing,
                "events in each monkey session (default 10000)",
                [](Options& o, const std::string& v) -> std::optional<std::string> {
                    return count("--events", "events", 1, 10000000, v, o.monkeyEvents);
                }},
};

// getopt_long's value for a long option: a number past every character, its
// place in the table, so an error about a long option (which sets optopt to
// that value) is told from one about a short letter.
constexpr int kLongOnly = 256;
// The first entry gives 256 and the fourth 259, clear of the letters and of the ':' and '?' that
// getopt_long returns for errors. entryOf undoes it.
int valueOf(std::size_t index) {
    return kLongOnly + static_cast<int>(index);
}
// The option a value names: a long one's number or a short letter.
const OptionEntry* entryOf(int value) {
    // 258 is the entry at place 2, --ads. A value past the table's end falls through to the
    // letters, matches none and gives null.
    if (value >= kLongOnly && value < kLongOnly + static_cast<int>(kOptionEntries.size()))
        return &kOptionEntries[static_cast<std::size_t>(value - kLongOnly)];
    // Most entries have 0 for a letter; the first test keeps a value of 0 from matching them.
    for (const OptionEntry& s : kOptionEntries)
        if (s.shortName && s.shortName == value) return &s;
    return nullptr;
}

// The long options that `word` ("--na" or "--na=x") could be short for.
std::vector<std::string> candidates(const std::string& word) {
    // Drops the two dashes and anything from "=" on: in "--na=x" the "=" is at 4, so two
    // characters are kept. With no "=", npos less 2 is still longer than the word, and substr
    // stops at its end. The word must have at least two characters, or substr throws.
    std::string name = word.substr(2, word.find('=') - 2);
    std::vector<std::string> found;
    // Compares only as many characters as were typed, so "s" finds seed, screenshot-dir and
    // script.
    for (const OptionEntry& s : kOptionEntries)
        if (std::strncmp(s.name, name.c_str(), name.size()) == 0) found.push_back(s.name);
    return found;
}

// A long word getopt_long did not take.
std::string notAnOption(const std::string& word) {
    // Two or more candidates mean the prefix was ambiguous, and they are listed in table order;
    // otherwise the word is unknown. The messages quote the word without its value.
    const auto names = candidates(word);
    if (names.size() < 2) return "unknown option " + quoted(word.substr(0, word.find('=')));
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "--" : ", --") + n;
    return "option " + quoted(word.substr(0, word.find('='))) +
           " is short for more than one: " + list;
}
}  // namespace

// Goes through the table once for each group, so the entries keep the table's order under each
// heading.
std::string usage() {
    std::string text =
        "Usage: frockshop [OPTION]...\n"
        "A dress-making game for children of three to seven.\n";
    for (Group group : {Group::Playing, Group::Testing}) {
        text += group == Group::Playing ? "\n" : "\nFor testing the game:\n";
        for (const OptionEntry& s : kOptionEntries) {
            if (s.group != group) continue;
            // Both forms are eight characters wide, so long names line up whether or not there is
            // a letter.
            std::string left = s.shortName ? std::string("  -") + s.shortName + ", --" : "      --";
            left += s.name;
            if (s.argument == required_argument) left += std::string("=") + s.value;
            if (s.argument == optional_argument) left += std::string("[=") + s.value + "]";
            const std::size_t column = 28;
            // Pads the option to column 28, where the help begins. "--screenshot-dir=DIR" with its
            // indent is 26 wide and gets two spaces; one of 28 or more would have its help start
            // on the next line.
            left += left.size() < column ? std::string(column - left.size(), ' ')
                                         : "\n" + std::string(column, ' ');
            for (const char* line = s.help; *line;) {
                const char* end = std::strchr(line, '\n');
                const std::size_t length = end ? std::size_t(end - line) : std::strlen(line);
                text += left + std::string(line, length) + "\n";
                // The option stands beside the first help line only; the later ones are indented
                // to the same column.
                left = std::string(column, ' ');
                // Steps over the newline if there was one. On the last line it must stop at the
                // terminating zero, or the loop would read past the text.
                line += length + (end ? 1 : 0);
            }
        }
    }
    text += "\n--script, --autoplay and --monkey cannot be used together.\n";
    return text;
}

std::string versionText() {
    return std::string("frockshop ") + FROCK_VERSION;
}

std::string helpPointer() {
    return "Try 'frockshop --help' for more information.";
}

std::optional<std::filesystem::path> defaultDataDir(
    const EnvFn& env, const std::optional<std::filesystem::path>& home) {
    if (auto state = xdgFolder(env, "XDG_STATE_HOME", ".local/state", home))
        return *state / "frockshop";
    // No home at all: the folder the game was started in, if it is still there.
    std::error_code ec;
    // The error_code form reports a working folder that has been deleted through `ec`, where the
    // plain form would throw.
    const auto here = std::filesystem::current_path(ec);
    if (ec) return std::nullopt;
    return here / "frockshop-data";
}

// Unlike defaultDataDir, this does not fall back on the working folder: with neither the variable
// nor a home it gives nothing.
std::optional<std::filesystem::path> formerDataDir(
    const EnvFn& env, const std::optional<std::filesystem::path>& home) {
    if (auto data = xdgFolder(env, "XDG_DATA_HOME", ".local/share", home))
        return *data / "frockshop";
    return std::nullopt;
}

// The arguments come without the program's name, which is put in front below because getopt_long
// starts at the second word. The checks that span several options wait until every word has been
// read.
std::variant<Options, OptionsError> parseOptions(const std::vector<std::string>& args) {
    std::vector<option> longOptions;
    std::string shortOptions = ":";  // a missing value returns ':', not '?'
    for (std::size_t i = 0; i < kOptionEntries.size(); ++i) {
        // The null flag pointer makes getopt_long return the entry's value itself.
        longOptions.push_back(
            {kOptionEntries[i].name, kOptionEntries[i].argument, nullptr, valueOf(i)});
        // No colon follows a letter, so short options take no value; one that did would need it
        // added here.
        if (kOptionEntries[i].shortName) shortOptions += kOptionEntries[i].shortName;
    }
    // getopt_long finds the end of the array by this entry of zeros.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long moves the words about, so it gets copies.
    std::vector<std::string> words{"frockshop"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken once `words` is complete; adding to it afterwards could move the
    // strings and leave them dangling.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    Options o;
    optind = 0;  // glibc: start afresh, forgetting a previous parse's place
    opterr = 0;  // the errors below say more than getopt's own
    for (;;) {
        const int got =
            getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (got == -1) break;
        // Read for the error messages alone. When a long option is refused, optind has already
        // passed it, so the word before is the one at fault.
        const std::string word = argv[static_cast<std::size_t>(optind - 1)];
        if (got == ':') {
            // The entry gives the full name even when the option was shortened: "--see" at the end
            // is reported as "--seed needs a value".
            const OptionEntry* s = entryOf(optopt);
            return OptionsError{std::string("--") + (s ? s->name : word.c_str() + 2) +
                                " needs a value"};
        }
        if (got == '?') {
            // A long option that takes no value was given one, as in "--help=x". optopt is then a
            // number valueOf made, so entryOf finds its entry.
            if (optopt >= kLongOnly)
                return OptionsError{std::string("--") + entryOf(optopt)->name +
                                    " takes no value, not " +
                                    quoted(word.substr(word.find('=') + 1))};
            // An unknown short letter, named alone even from a group: "-hx" reports '-x'.
            if (optopt != 0)
                return OptionsError{"unknown option " + quoted(std::string("-") + char(optopt))};
            // optopt is 0 when a long word matched no option or more than one.
            return OptionsError{notAnOption(word)};
        }
        const OptionEntry* s = entryOf(got);
        // "--trace=" names no file, and "--autoplay=" no number of runs.
        if (optarg && !*optarg) return OptionsError{std::string("--") + s->name + " needs a value"};
        // optarg is null when no value was given, and a string must not be built from null, so the
        // setter gets an empty one.
        if (auto error = s->set(o, optarg ? optarg : "")) return OptionsError{*error};
    }
    // getopt_long has moved the words that are not options to the end, so optind now stands at the
    // first of them, wherever it was typed.
    if (optind < argc)
        return OptionsError{"unexpected argument " +
                            quoted(argv[static_cast<std::size_t>(optind)]) +
                            " (the game takes options only)"};
    // Each comparison counts as 0 or 1: --autoplay with --monkey=3 makes 2 and is refused.
    // Checking after the loop makes the order of the options irrelevant.
    if ((!o.scriptPath.empty()) + (o.autoplayRuns > 0) + (o.monkeySessions > 0) > 1)
        return OptionsError{"--script, --autoplay and --monkey cannot be used together"};
    return o;
}

}  // namespace frock::driver
