// The house adverts' art draws nothing a child would take for a button of the
// game: no symbol that one of the game's buttons carries (the next arrow, the
// tick, the play triangle ...), however it is placed, sized or coloured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kAssets = FROCK_TEST_ASSETS;

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A path's drawing as the run of its segments' kinds, which stays the same
// wherever the shape is put and whatever its size: "M36 50h26M52 37l13 13-13
// 13" and "M451 584H504M486 565L506 584L486 602" are both "MLMLL", an arrow.
// Lines along an axis count as lines, and coordinates given after a command
// letter repeat it (after a move, as lines).
std::string segmentRun(const std::string& d) {
    static const std::map<char, int> kArgs{{'M', 2}, {'L', 2}, {'H', 1}, {'V', 1}, {'C', 6},
                                           {'S', 4}, {'Q', 4}, {'T', 2}, {'A', 7}, {'Z', 0}};
    std::string run;
    char command = 0;
    int numbers = 0;
    auto segment = [&](char c) { run += (c == 'H' || c == 'V') ? 'L' : c; };
    static const std::regex kToken(R"([A-Za-z]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), kToken); it != std::sregex_iterator();
         ++it) {
        const std::string t = it->str();
        if (std::isalpha(static_cast<unsigned char>(t[0]))) {
            command = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
            numbers = 0;
            if (command == 'Z') segment('Z');
            continue;
        }
        const auto found = kArgs.find(command);
        if (found == kArgs.end() || found->second == 0) continue;
        if (++numbers % found->second != 0) continue;
        segment(command == 'M' && numbers > 2 ? 'L' : command);
    }
    return run;
}

struct Shape {
    std::string run;
    bool white = false;  // filled or stroked in white, as the buttons' symbols are
};

std::vector<Shape> pathsOf(const std::filesystem::path& svg) {
    std::vector<Shape> out;
    const std::string text = readFile(svg);
    static const std::regex kPath(R"(<path\b[^>]*>)");
    static const std::regex kD(R"(\bd="([^"]*)\")");
    static const std::regex kWhite(R"(\b(fill|stroke)="#(ffffff|fff)\")", std::regex::icase);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPath);
         it != std::sregex_iterator(); ++it) {
        const std::string tag = it->str();
        std::smatch d;
        if (!std::regex_search(tag, d, kD)) continue;
        out.push_back({segmentRun(d[1]), std::regex_search(tag, kWhite)});
    }
    return out;
}

// Every picture that some scene shows on a button.
std::set<std::string> buttonPictures() {
    std::set<std::string> out;
    for (const auto& f : std::filesystem::directory_iterator(kAssets / "scenes")) {
        const nlohmann::json scene = nlohmann::json::parse(readFile(f.path()));
        for (const auto& o : scene["objects"]) {
            if (!o.contains("button")) continue;
            for (const char* kind : {"image", "sprite"})
                if (o.contains(kind) && o[kind].contains("picture"))
                    out.insert(o[kind]["picture"].get<std::string>());
        }
    }
    return out;
}

// A shape that says something: a plain outline (a polygon, a rounded
// rectangle: one stroke of lines and arcs) is every card's and panel's; a
// symbol is drawn in several strokes or with curves.
bool distinctive(const std::string& run) {
    if (run.size() < 5) return false;
    return std::count(run.begin(), run.end(), 'M') > 1 ||
           run.find_first_of("QCST") != std::string::npos;
}

// The symbols on the game's buttons: the white shapes a button carries.
std::map<std::string, std::string> buttonSymbols() {
    std::map<std::string, std::string> symbols;  // segment run -> the picture it is on
    for (const std::string& name : buttonPictures()) {
        const auto svg = kAssets / "art" / (name + ".svg");
        if (!std::filesystem::exists(svg)) continue;
        for (const Shape& s : pathsOf(svg))
            if (s.white && distinctive(s.run)) symbols.emplace(s.run, name);
    }
    return symbols;
}

TEST(HouseAdvertArt, CarriesNoSymbolOfAGameButton) {
    const auto symbols = buttonSymbols();
    ASSERT_GT(symbols.size(), 5u) << "the buttons' symbols were not found";
    for (const char* ad : {"ad_banner", "ad_interstitial"}) {
        const auto svg = kAssets / "art" / (std::string(ad) + ".svg");
        ASSERT_TRUE(std::filesystem::exists(svg)) << svg;
        for (const Shape& s : pathsOf(svg)) {
            const auto found = symbols.find(s.run);
            EXPECT_EQ(found, symbols.end()) << ad << " draws the symbol of the button picture "
                                            << found->second << " (" << s.run << ")";
        }
    }
}

// The segment runs say what they should: the same arrow drawn at two places
// and sizes is one symbol, and a different drawing is another.
TEST(HouseAdvertArt, ASymbolIsKnownWhereverAndHoweverLargeItIsDrawn) {
    EXPECT_EQ(segmentRun("M36 50h26M52 37l13 13-13 13"),
              segmentRun("M451.78 584H504.19M486.05 565.86L506.21 584L486.05 602.14"));
    EXPECT_EQ(segmentRun("M0 0L10 0 10 10Z"), "MLLZ");
    EXPECT_NE(segmentRun("M0 0Q5 5 10 0Z"), segmentRun("M0 0L5 5 10 0Z"));
    EXPECT_EQ(segmentRun("M1e1-2.5.5.5"), "ML");
}

}  // namespace
