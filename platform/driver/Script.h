#pragma once

// The driver's play script: one command a line, read before any frame runs so a typo fails the
// run at once instead of halfway through a recording. Pure text in, plain structs out; the driver
// resolves references against the live scene.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace frock::driver {

// A word in quotes for a message: a long one is cut to its start and its size.
std::string quote(std::string_view s);

// Every member has an initializer so tables of expected commands can use designated
// initializers without tripping -Wmissing-field-initializers.

// How a command names its target.
//   Name      PlayButton, "Indicator (3)"          name = the object name
//   Field     LayoutSheet.clothButton[2]           name = class, member = field, index optional
//   Behaviour @Needle                              name = class
//   Tag       tag:cloth[0]                         name = tag, index
//   Button    #LayoutSheet.sheetlayout:2           name = class, member = operation, arg optional
struct Ref {
    enum class Kind { Name, Field, Behaviour, Tag, Button };
    Kind kind = Kind::Name;
    std::string text{};  // as written in the script, quotes removed, for messages
    std::string name{};
    std::string member{};
    std::optional<int> index{};
    std::optional<int> arg{};

    bool operator==(const Ref&) const = default;
};

struct Command {
    enum class Op {
        Wait,
        Frames,
        Tap,
        Press,
        Drag,
        Orbit,
        Release,
        Key,
        Goto,
        Shot,
        State,
        Inspect,
        Quit
    };
    Op op = Op::Quit;
    int line = 0;  // 1-based line in the script
    std::optional<Ref> ref{};
    // press X Y / drag X Y: the point, with hasPoint set and no ref.
    // press REF DX DY: the offset from the target's centre.
    float x = 0;
    float y = 0;
    bool hasPoint = false;
    float degrees = 0;   // orbit
    int frames = 0;      // wait, frames, and the length of a drag or orbit (at least 1)
    int number = 0;      // goto
    std::string word{};  // shot: file name; key: key name

    bool operator==(const Command&) const = default;
};

struct ParseError {
    int line = 0;  // 0 when the script could not be read at all
    std::string
        message;  // printable as is: "line 7: drag: expected a number of seconds, got 'fast'"
};

struct Script {
    std::vector<Command> commands;
};

inline constexpr int kFramesPerSecond = 60;

// Stops at the first bad line.
std::variant<Script, ParseError> parseScript(std::string_view text);

// As parseScript, with every message led by the file's path.
std::variant<Script, ParseError> loadScript(const std::filesystem::path& file);

// The commands as script lines that parseScript reads back to the same
// commands (line numbers aside): a built-in player's plan handed to the game
// binary as its script.
std::string writeScript(const std::vector<Command>& commands);

// One reference word, already unquoted. On failure returns nothing and, if asked, says why.
std::optional<Ref> parseRef(std::string_view word, std::string* error = nullptr);

}  // namespace frock::driver
