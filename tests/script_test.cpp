/*
 * Tests the script language that drives the game's finger. parseScript turns text into either a
 * Script of commands or a single ParseError, loadScript does the same for a file, and tables pair
 * a line with the exact Command or the part of the message it must give. The plan tests come from
 * the other side: moves built in code must equal the commands of their script lines, and commands
 * written out by writeScript must parse back unchanged. Commands carry their line number, so the
 * helpers set it to zero before such comparisons.
 */
#include "platform/driver/Script.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "PipeGuard.h"
#include "platform/driver/Plan.h"

namespace frock::driver {

// So a failed comparison shows the fields rather than raw bytes.
void PrintTo(const Ref& r, std::ostream* os) {
    *os << "Ref{kind " << static_cast<int>(r.kind) << ", text '" << r.text << "', name '" << r.name
        << "', member '" << r.member << "', index " << (r.index ? std::to_string(*r.index) : "-")
        << ", arg " << (r.arg ? std::to_string(*r.arg) : "-") << "}";
}

// gtest finds this by the type of the argument, so it must stay in Command's own namespace and
// outside the unnamed one. op prints as its number.
void PrintTo(const Command& c, std::ostream* os) {
    *os << "Command{op " << static_cast<int>(c.op) << ", line " << c.line << ", ref ";
    if (c.ref) {
        PrintTo(*c.ref, os);
    } else {
        *os << "-";
    }
    *os << ", x " << c.x << ", y " << c.y << ", hasPoint " << c.hasPoint << ", degrees "
        << c.degrees << ", frames " << c.frames << ", number " << c.number << ", word '" << c.word
        << "'}";
}

namespace {

using Op = Command::Op;
using Kind = Ref::Kind;

// A plain name has the same text and name and nothing else set. Both are the word after unquoting:
// "Indicator (3)" is expected without its quotes.
Ref name(const std::string& text) {
    return Ref{.kind = Kind::Name, .text = text, .name = text};
}

// expected is compared as a whole, so a field left out here must keep its default in the parsed
// command too.
struct GoodLine {
    std::string line;
    Command expected;
};

TEST(ScriptParse, GoodLinesGiveTheirCommand) {
    // Inside quotes a backslash escapes only a quote or another backslash, so C:\dir keeps its
    // own. The start of a word picks its kind: @ for Behaviour, tag: for Tag, even inside quotes,
    // and # for Button. text keeps the whole word while name, member, index and arg hold its
    // parts.
    const std::vector<GoodLine> cases = {
        {"wait 1.5", {.op = Op::Wait, .line = 1, .frames = 90}},
        {"wait 0", {.op = Op::Wait, .line = 1, .frames = 0}},
        {"wait 0.00833", {.op = Op::Wait, .line = 1, .frames = 0}},
        {"wait 0.0084", {.op = Op::Wait, .line = 1, .frames = 1}},
        {"wait +2e-1", {.op = Op::Wait, .line = 1, .frames = 12}},
        {"wait .5", {.op = Op::Wait, .line = 1, .frames = 30}},
        {"wait 2.", {.op = Op::Wait, .line = 1, .frames = 120}},
        {"frames 0", {.op = Op::Frames, .line = 1, .frames = 0}},
        {"frames 7", {.op = Op::Frames, .line = 1, .frames = 7}},
        {"tap PlayButton", {.op = Op::Tap, .line = 1, .ref = name("PlayButton")}},
        {"tap \"Indicator (3)\"", {.op = Op::Tap, .line = 1, .ref = name("Indicator (3)")}},
        {R"(tap "say \"hi\" \\ go")", {.op = Op::Tap, .line = 1, .ref = name(R"(say "hi" \ go)")}},
        {R"(tap "C:\dir")", {.op = Op::Tap, .line = 1, .ref = name(R"(C:\dir)")}},
        {"\t tap\t\tPlayButton  \t", {.op = Op::Tap, .line = 1, .ref = name("PlayButton")}},
        {"tap LayoutSheet.clothButton[2]",
         {.op = Op::Tap,
          .line = 1,
          .ref = Ref{.kind = Kind::Field,
                     .text = "LayoutSheet.clothButton[2]",
                     .name = "LayoutSheet",
                     .member = "clothButton",
                     .index = 2}}},
        {"tap Shop.till",
         {.op = Op::Tap,
          .line = 1,
          .ref = Ref{.kind = Kind::Field, .text = "Shop.till", .name = "Shop", .member = "till"}}},
        // Dotted words that are not Class.field[i] are object names.
        {"tap v1.2", {.op = Op::Tap, .line = 1, .ref = name("v1.2")}},
        {"tap Shape.1", {.op = Op::Tap, .line = 1, .ref = name("Shape.1")}},
        {"tap Shop.till[-1]", {.op = Op::Tap, .line = 1, .ref = name("Shop.till[-1]")}},
        {"tap A.b.c", {.op = Op::Tap, .line = 1, .ref = name("A.b.c")}},
        {"tap @Needle",
         {.op = Op::Tap,
          .line = 1,
          .ref = Ref{.kind = Kind::Behaviour, .text = "@Needle", .name = "Needle"}}},
        {"tap tag:cloth[0]",
         {.op = Op::Tap,
          .line = 1,
          .ref = Ref{.kind = Kind::Tag, .text = "tag:cloth[0]", .name = "cloth", .index = 0}}},
        {"tap \"tag:red ribbon[12]\"",
         {.op = Op::Tap,
          .line = 1,
          .ref = Ref{.kind = Kind::Tag,
                     .text = "tag:red ribbon[12]",
                     .name = "red ribbon",
                     .index = 12}}},
        {"tap #LayoutSheet.sheetlayout:2",
         {.op = Op::Tap,
          .line = 1,
          .ref = Ref{.kind = Kind::Button,
                     .text = "#LayoutSheet.sheetlayout:2",
                     .name = "LayoutSheet",
                     .member = "sheetlayout",
                     .arg = 2}}},
        {"tap #Menu.back:-1",
         {.op = Op::Tap,
          .line = 1,
          .ref = Ref{.kind = Kind::Button,
                     .text = "#Menu.back:-1",
                     .name = "Menu",
                     .member = "back",
                     .arg = -1}}},
        {"tap #Menu.play",
         {.op = Op::Tap,
          .line = 1,
          .ref =
              Ref{.kind = Kind::Button, .text = "#Menu.play", .name = "Menu", .member = "play"}}},
        {"press PlayButton", {.op = Op::Press, .line = 1, .ref = name("PlayButton")}},
        {"press PlayButton 4 -2.5",
         {.op = Op::Press, .line = 1, .ref = name("PlayButton"), .x = 4, .y = -2.5f}},
        {"press 100 -20.5", {.op = Op::Press, .line = 1, .x = 100, .y = -20.5f, .hasPoint = true}},
        {"drag Needle", {.op = Op::Drag, .line = 1, .ref = name("Needle"), .frames = 1}},
        {"drag Needle 0", {.op = Op::Drag, .line = 1, .ref = name("Needle"), .frames = 1}},
        {"drag Needle 0.5", {.op = Op::Drag, .line = 1, .ref = name("Needle"), .frames = 30}},
        {"drag 10 20",
         {.op = Op::Drag, .line = 1, .x = 10, .y = 20, .hasPoint = true, .frames = 1}},
        {"drag 10 20 0",
         {.op = Op::Drag, .line = 1, .x = 10, .y = 20, .hasPoint = true, .frames = 1}},
        {"drag 10 20 2",
         {.op = Op::Drag, .line = 1, .x = 10, .y = 20, .hasPoint = true, .frames = 120}},
        {"orbit @Wheel -90 1",
         {.op = Op::Orbit,
          .line = 1,
          .ref = Ref{.kind = Kind::Behaviour, .text = "@Wheel", .name = "Wheel"},
          .degrees = -90,
          .frames = 60}},
        {"orbit Spool 720 0",
         {.op = Op::Orbit, .line = 1, .ref = name("Spool"), .degrees = 720, .frames = 1}},
        {"release", {.op = Op::Release, .line = 1}},
        {"key back", {.op = Op::Key, .line = 1, .word = "back"}},
        {"goto 3", {.op = Op::Goto, .line = 1, .number = 3}},
        {"goto -1", {.op = Op::Goto, .line = 1, .number = -1}},
        {"goto -2147483648", {.op = Op::Goto, .line = 1, .number = -2147483648}},
        {"shot menu_01.open-a", {.op = Op::Shot, .line = 1, .word = "menu_01.open-a"}},
        {"state", {.op = Op::State, .line = 1}},
        {"inspect tag:cloth[1]",
         {.op = Op::Inspect,
          .line = 1,
          .ref = Ref{.kind = Kind::Tag, .text = "tag:cloth[1]", .name = "cloth", .index = 1}}},
        {"quit", {.op = Op::Quit, .line = 1}},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        auto result = parseScript(c.line);
        // script points into result, so result has to outlive it; it is null when the parse gave a
        // ParseError.
        const Script* script = std::get_if<Script>(&result);
        // The message is streamed only when the assertion fails, which is just when result holds a
        // ParseError; std::get would throw otherwise.
        ASSERT_NE(script, nullptr) << std::get<ParseError>(result).message;
        ASSERT_EQ(script->commands.size(), 1u);
        EXPECT_EQ(script->commands[0], c.expected);
    }
}

TEST(ScriptParse, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    const std::string text =
        "# intro run\r\n"
        "\r\n"
        "wait 1\r\n"
        "   # indented comment\n"
        " \t \n"
        "tap #Menu.play\n"
        "\n"
        "quit";  // no final newline
    auto result = parseScript(text);
    const Script* script = std::get_if<Script>(&result);
    ASSERT_NE(script, nullptr) << std::get<ParseError>(result).message;
    ASSERT_EQ(script->commands.size(), 3u);
    EXPECT_EQ(script->commands[0].op, Op::Wait);
    EXPECT_EQ(script->commands[0].line, 3);
    EXPECT_EQ(script->commands[1].op, Op::Tap);
    EXPECT_EQ(script->commands[1].line, 6);
    EXPECT_EQ(script->commands[1].ref->member, "play");
    EXPECT_EQ(script->commands[2].op, Op::Quit);
    EXPECT_EQ(script->commands[2].line, 8);
}

TEST(ScriptParse, EmptyTextIsAnEmptyScript) {
    for (const char* text : {"", "\n\n", "# nothing yet\n"}) {
        auto result = parseScript(text);
        ASSERT_TRUE(std::holds_alternative<Script>(result)) << text;
        EXPECT_TRUE(std::get<Script>(result).commands.empty());
    }
}

// Commands without their line numbers, as a plan gives them.
std::vector<Command> unnumbered(std::vector<Command> commands) {
    for (Command& c : commands) c.line = 0;
    return commands;
}

std::vector<Command> parsed(const std::string& text) {
    auto result = parseScript(text);
    const Script* script = std::get_if<Script>(&result);
    // EXPECT and not ASSERT, because gtest's ASSERT returns without a value and this function must
    // return one; a failed parse is reported here and then gives an empty list.
    EXPECT_NE(script, nullptr) << std::get<ParseError>(result).message;
    return script ? unnumbered(script->commands) : std::vector<Command>{};
}

// A built-in player's moves drive the finger exactly as the script lines of
// the same name: seconds to the same whole frames, points to the thousandth
// as a line writes them, targets found the same way (and named alike in a
// miss).
TEST(ScriptPlan, EachMoveIsTheCommandOfItsScriptLine) {
    struct Case {
        Plan plan;
        std::string line;
    };
    // The table is filled by index, so a new case needs both the next index and a larger count
    // here; writing past the end is undefined behaviour.
    std::vector<Case> cases(14);
    // 1.3 seconds are 78 frames; the next case, 0.12, is 7.2 and so 7.
    cases[0] = {Plan().wait(1.3), "wait 1.3"};
    cases[1] = {Plan().wait(0.12), "wait 0.120"};
    cases[2] = {Plan().frames(7), "frames 7"};
    cases[3] = {Plan().tap("Cloth 2"), "tap \"Cloth 2\""};
    cases[4] = {Plan().tap(buttonCalling("SelectAnimal", "AnimalSelect", 3)),
                "tap #SelectAnimal.AnimalSelect:3"};
    cases[5] = {Plan().tap(buttonCalling("PlayButton", "PlayButtonClicked")),
                "tap #PlayButton.PlayButtonClicked"};
    // Points are rounded to three decimals: 0.12345 to 0.123, and -1.0625, an exact tie in binary,
    // to the even digit, -1.062.
    cases[6] = {Plan().press("Tracer", {0.12345f, -1.0625f}), "press Tracer 0.123 -1.062"};
    cases[7] = {Plan().press("Wrench"), "press Wrench"};
    cases[8] = {Plan().pressAt({-0.9500001f, 2.0004999f}), "press -0.950 2.000"};
    cases[9] = {Plan().dragTo({1.23456f, 0.5f}, 0.25), "drag 1.235 0.500 0.25"};
    // 0.001 seconds round to 0 frames, which a drag raises to 1 on both sides.
    cases[10] = {Plan().dragOnto("ln1", 0.001), "drag ln1 0.001"};
    cases[11] = {Plan().orbit("Wrench", -350, 1.5), "orbit Wrench -350 1.5"};
    cases[12] = {Plan().release().backKey().gotoScene(9).state(),
                 "release\nkey back\ngoto 9\nstate"};
    // With 4 the points keep four decimals: 0.12345 becomes 0.1235, while 1.00005f is stored just
    // below the tie and becomes 1.0000.
    cases[13] = {Plan(4).pressAt({0.12345f, 1.00005f}), "press 0.1235 1.0000"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Compared as stored, so the plan must already hold the rounded frames and points and not
        // round later when written.
        EXPECT_EQ(c.plan.commands(), parsed(c.line));
    }
}

// Written out and read back, commands are the same: what a test hands the
// game binary as a script is the plan the player made.
TEST(ScriptPlan, WrittenCommandsReadBackTheSame) {
    // Takes in the words that are hard to write back: a name with quotes in it, a negative button
    // argument, a tiny number in exponent form and offsets that have no exact binary value.
    const std::string text =
        "wait 1.3\nframes 4\ntap \"Item \\\"3\\\"\"\ntap #DressDecoration.OpenNextScene\n"
        "tap #SelectAnimal.AnimalSelect:-1\ntap LayoutSheet.clothButton[2]\ntap @Needle\n"
        "press tag:cloth[0] 0.1 -0.2\npress 1e-5 -3.3\ndrag 0.123 0.456 0.4\ndrag ln1\n"
        "orbit Wrench 350.5 1.5\nrelease\nkey back\ngoto 7\nshot end\nstate\ninspect "
        "Flower\nquit\n";
    const std::vector<Command> commands = parsed(text);
    // Guards the comparison below: if the text failed to parse, both sides could be empty and
    // still be equal.
    ASSERT_EQ(commands.size(), 19u);
    // Only the commands must agree, not the text. wait 1.3, for one, is kept as 78 frames, so
    // whatever is written for it must read back as 78.
    EXPECT_EQ(parsed(writeScript(commands)), commands) << writeScript(commands);
}

struct BadLine {
    std::string text;
    int line;
    std::string mentions;
};

TEST(ScriptParse, BadLinesNameTheirLineAndProblem) {
    // Ranges differ by what a number is stored in: 2147483648 is one more than a 32-bit int holds,
    // 1e39 fits a double but not a float coordinate, and 1e9 seconds would be 6e10 frames. A
    // number starts a point only when a second one follows, so in "press 7 Button" the 7 is a name
    // and Button a lone offset. In the quote case ending in \" the backslash escapes the last
    // quote, leaving the word open.
    const std::vector<BadLine> cases = {
        {"dance", 1, "unknown command 'dance'"},
        {"Tap PlayButton", 1, "unknown command 'Tap'"},
        {"wait 1\n# fine so far\n\ndance\nhop", 4, "'dance'"},
        {"tap", 1, "tap: missing words"},
        {"tap A B", 1, "tap: unexpected word 'B'"},
        {"tap PlayButton # trailing comment", 1, "unexpected word '#'"},
        {"release now", 1, "release: unexpected word 'now'"},
        {"state all", 1, "unexpected word 'all'"},
        {"quit 0", 1, "unexpected word '0'"},
        {"wait", 1, "wait: missing words"},
        {"wait 1 2", 1, "unexpected word '2'"},
        {"wait soon", 1, "wait: expected a number of seconds, got 'soon'"},
        {"wait 1.5x", 1, "got '1.5x'"},
        {"wait 1e", 1, "got '1e'"},
        {"wait .", 1, "got '.'"},
        {"wait 0x10", 1, "got '0x10'"},
        {"wait nan", 1, "got 'nan'"},
        {"wait inf", 1, "got 'inf'"},
        {"wait -inf", 1, "got '-inf'"},
        {"wait 1e999", 1, "'1e999' is out of range"},
        {"wait -1", 1, "wait: seconds must not be negative, got '-1'"},
        {"wait 1e9", 1, "'1e9' seconds is too long"},
        {"frames 1.5", 1, "frames: expected a whole number of frames, got '1.5'"},
        {"frames -1", 1, "frames: frames must not be negative"},
        {"frames 99999999999", 1, "'99999999999' is out of range"},
        {"goto two", 1, "goto: expected a whole number, got 'two'"},
        {"goto 2147483648", 1, "'2147483648' is out of range"},
        {"tap \"Shape 1", 1, "unterminated quote in '\"Shape 1'"},
        {R"(tap "Shape 1\")", 1, "unterminated quote"},
        {"tap \"Shape\"1", 1, "expected a space after the closing quote in '\"Shape\"1'"},
        {"tap Sha\"pe", 1, "a quote may only open a word, in 'Sha\"pe'"},
        {"tap \"\"", 1, "empty name"},
        {"tap tag:cloth", 1, "expected tag:NAME[INDEX], got 'tag:cloth'"},
        {"tap tag:[0]", 1, "expected tag:NAME[INDEX]"},
        {"tap tag:cloth[0", 1, "expected tag:NAME[INDEX]"},
        {"tap tag:cloth[-1]", 1, "tag index must be a whole number 0 or more, got 'tag:cloth[-1]'"},
        {"tap tag:cloth[x]", 1, "tag index"},
        {"tap tag:cloth[]", 1, "tag index"},
        {"tap tag:cloth[99999999999]", 1, "tag index"},
        {"tap @", 1, "expected @Class"},
        {"tap @9lives", 1, "expected @Class"},
        {"tap @Needle.tip", 1, "expected @Class"},
        {"tap #Menu", 1, "expected #Class.Operation"},
        {"tap #.play", 1, "expected #Class.Operation"},
        {"tap #Menu.play.now", 1, "expected #Class.Operation"},
        {"tap #Menu.play:x", 1, "button argument must be a whole number, got '#Menu.play:x'"},
        {"tap #Menu.play:", 1, "button argument"},
        {"inspect", 1, "inspect: missing words"},
        {"shot a/b", 1, "shot: a name may hold only letters, digits"},
        {"shot ../x", 1, "got '../x'"},
        {"shot a..b", 1, "shot: a name must not be '.' or contain '..', got 'a..b'"},
        {"shot ..", 1, "contain '..'"},
        {"shot .", 1, "must not be '.'"},
        {"shot \"my shot\"", 1, "got 'my shot'"},
        {"shot \"\"", 1, "got ''"},
        {"shot a b", 1, "unexpected word 'b'"},
        {"key space", 1, "key: unknown key 'space', the only key is 'back'"},
        {"key", 1, "key: missing words"},
        {"press", 1, "press: missing words"},
        {"press PlayButton 4", 1, "press: an offset needs both DX and DY"},
        {"press 7 Button", 1, "press: an offset needs both DX and DY"},
        {"press PlayButton 4 x", 1, "press: expected a number for DY, got 'x'"},
        {"press 1 2 3", 1, "press: unexpected word '3'"},
        {"press 1e39 0", 1, "'1e39' is out of range"},
        {"press 1e999 0", 1, "'1e999' is out of range"},
        {"drag", 1, "drag: missing words"},
        {"drag Needle 1 2", 1, "drag: unexpected word '2'"},
        {"drag 1 2 3 4", 1, "drag: unexpected word '4'"},
        {"drag 1 2 -1", 1, "drag: seconds must not be negative"},
        {"orbit Spool 90", 1, "orbit: missing words"},
        {"orbit Spool ninety 1", 1, "orbit: expected a number of degrees, got 'ninety'"},
        {"orbit Spool 90 slow", 1, "orbit: expected a number of seconds, got 'slow'"},
        {"orbit Spool 90 -1", 1, "orbit: seconds must not be negative"},
        {"orbit tag:x 90 1 2", 1, "orbit: unexpected word '2'"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = parseScript(c.text);
        const ParseError* error = std::get_if<ParseError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->line, c.line);
        EXPECT_TRUE(error->message.starts_with("line " + std::to_string(c.line) + ": "))
            << error->message;
        EXPECT_NE(error->message.find(c.mentions), std::string::npos) << error->message;
    }
}

TEST(ScriptParse, ErrorMessageReadsAsOneSentence) {
    auto result =
        parseScript("wait 1\n\n# now the drag\nframes 2\ntap A\nrelease\ndrag A fast\nquit");
    ASSERT_TRUE(std::holds_alternative<ParseError>(result));
    EXPECT_EQ(std::get<ParseError>(result).line, 7);
    EXPECT_EQ(std::get<ParseError>(result).message,
              "line 7: drag: expected a number of seconds, got 'fast'");
}

// A word that cannot be read gives an empty result; the reason is written only if the caller
// passes a string for it.
TEST(ScriptRef, BadWordExplainsItselfOnlyWhenAsked) {
    std::string error;
    EXPECT_FALSE(parseRef("tag:cloth", &error));
    EXPECT_NE(error.find("'tag:cloth'"), std::string::npos) << error;
    EXPECT_FALSE(parseRef("tag:cloth"));
    EXPECT_FALSE(parseRef(""));

    // Success must not touch the string, so callers have to look at the returned ref, not at
    // whether error is empty.
    error = "untouched";
    auto ref = parseRef("PlayButton", &error);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->kind, Kind::Name);
    EXPECT_EQ(error, "untouched");
}

class ScriptFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the pattern has to end in them and be a
        // writable string; afterwards it holds the real path.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "script_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path write(const std::string& file, const std::string& text) {
        std::filesystem::path path = dir_ / file;
        // Binary keeps the line endings as given. The stream is a temporary, closed at the end of
        // the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(ScriptFile, LoadsCommandsFromFile) {
    auto result = loadScript(write("run.txt", "# menu\ntap #Menu.play\nshot menu\nquit\n"));
    const Script* script = std::get_if<Script>(&result);
    ASSERT_NE(script, nullptr) << std::get<ParseError>(result).message;
    ASSERT_EQ(script->commands.size(), 3u);
    EXPECT_EQ(script->commands[1].word, "menu");
    EXPECT_EQ(script->commands[2].line, 4);
}

TEST_F(ScriptFile, BadLineInFileNamesFileAndLine) {
    std::filesystem::path path = write("bad.txt", "wait 1\nkey space\n");
    auto result = loadScript(path);
    const ParseError* error = std::get_if<ParseError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, 2);
    EXPECT_EQ(error->message,
              path.string() + ": line 2: key: unknown key 'space', the only key is 'back'");
}

// A missing file, a directory and a pipe all fail before there is text to count, so line is 0,
// which no real line has.
TEST_F(ScriptFile, UnreadableFileIsLineZeroNamingIt) {
    // A named pipe is refused, not waited on for a writer.
    const std::filesystem::path pipe = dir_ / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const std::filesystem::path& path : {dir_ / "missing.txt", dir_, pipe}) {
        SCOPED_TRACE(path.string());
        // Must stand before loadScript: opening a pipe for reading normally blocks until a writer
        // comes, and hadToRelease then tells whether that happened.
        PipeGuard guard(pipe);
        auto result = loadScript(path);
        EXPECT_FALSE(guard.hadToRelease()) << "waited on the pipe";
        const ParseError* error = std::get_if<ParseError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->line, 0);
        EXPECT_NE(error->message.find("'" + path.string() + "'"), std::string::npos)
            << error->message;
    }
}

}  // namespace
}  // namespace frock::driver
