/*
 * Turns script text into commands, and commands back into text. loadScript reads a file for
 * parseScript, which goes line by line; parseLine splits the words, finds the command's row in
 * kCommands and lets that row's parse function fill a Command through Args, which checks each word
 * and holds the error message. Targets go through parseRef, which tells their forms apart by
 * shape. Parsing stops at the first bad line and returns its error, not a partial script. A new
 * command needs a row in kCommands and a case in writeScript.
 */
#include "platform/driver/Script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

#include "platform/engine/RegularFile.h"

namespace frock::driver {

std::string quote(std::string_view s) {
    // A message quotes enough to find the word, never a whole runaway line.
    constexpr std::size_t kLongest = 60;
    // A word of 100 bytes shows its first 60, then "... (100 bytes)"; one of exactly 60 is shown
    // whole.
    const bool cut = s.size() > kLongest;
    const std::string_view shown = cut ? s.substr(0, kLongest) : s;
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on the
    // equivalent chain of operator+.
    std::string out;
    out.reserve(shown.size() + 32);
    out += '\'';
    out += shown;
    if (cut) out.append("...").append(" (").append(std::to_string(s.size())).append(" bytes)");
    out += '\'';
    return out;
}

namespace {

// A script is lines of commands; anything far larger was given by mistake.
constexpr std::size_t kLargestScript = 16u << 20;

// Must agree with the blanks parseLine skips: were a line of other blanks to pass there and split
// into no words, its words.front() would have nothing to read.
bool isSpace(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// ASCII ranges, not std::isalpha, which depends on the locale and is undefined for a negative
// char.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isIdentifier(std::string_view s) {
    if (s.empty() || isDigit(s.front())) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return isLetter(c) || isDigit(c) || c == '_'; });
}

// Judges the shape only, not the size, so that Args::integer can tell a number too big for an int
// from a word that is no number.
bool isWholeNumber(std::string_view s, bool allowSign) {
    if (allowSign && !s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    return !s.empty() && std::all_of(s.begin(), s.end(), isDigit);
}

// Nothing when the word is not a whole number or does not fit an int.
std::optional<int> toInt(std::string_view s, bool allowSign) {
    if (!isWholeNumber(s, allowSign)) return std::nullopt;
    // from_chars takes a leading '-' but not a '+'. The check above has refused an empty word, so
    // front() is valid.
    if (s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// With no sign allowed, "-1" and "+1" are both refused, and an index is 0 or more.
std::optional<int> toIndex(std::string_view s) {
    return toInt(s, false);
}

// Decimal only: no hex, no "inf" or "nan", no trailing junk. The value's range is checked apart.
bool looksLikeNumber(std::string_view s) {
    size_t i = 0;
    // Moves i past a run of digits and returns how many there were, so each caller can insist on
    // at least one.
    auto digits = [&] {
        size_t start = i;
        while (i < s.size() && isDigit(s[i])) ++i;
        return i - start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, while "." and "-" do not.
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (digits() == 0) return false;
    }
    return i == s.size();
}

// For a word that looksLikeNumber; nothing when it is too big (or small) for a double.
std::optional<double> toNumber(std::string_view s) {
    // The word must not be empty, which looksLikeNumber has made sure of. The '+' goes because
    // from_chars does not accept one.
    if (s.front() == '+') s.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Reads Class.field or Class.field[INDEX]; "Door.panes[2]" gives name Door, member panes and index
// 2. Nothing here means only that the word has another form: parseRef then takes it as a plain
// name, without an error.
std::optional<Ref> parseField(std::string_view word) {
    size_t dot = word.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string_view cls = word.substr(0, dot);
    std::string_view field = word.substr(dot + 1);
    std::optional<int> index;
    if (size_t open = field.find('['); open != std::string_view::npos) {
        // The field holds a '[' by now, so back() is valid; with ']' last, the length below cannot
        // go under zero.
        if (field.back() != ']') return std::nullopt;
        index = toIndex(field.substr(open + 1, field.size() - open - 2));
        if (!index) return std::nullopt;
        field = field.substr(0, open);
    }
    // The class ends at the first dot, so a second dot lands in the field and fails as an
    // identifier.
    if (!isIdentifier(cls) || !isIdentifier(field)) return std::nullopt;
    Ref ref;
    ref.kind = Ref::Kind::Field;
    ref.text = word;
    ref.name = cls;
    ref.member = field;
    ref.index = index;
    return ref;
}

// Splits on spaces and tabs. A word opening with a quote runs to the closing quote, so names
// may hold spaces; inside it \" is a quote and \\ a backslash.
std::variant<std::vector<std::string>, std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (true) {
        while (i < line.size() && isSpace(line[i])) ++i;
        // The one successful way out, reached after trailing blanks too. An empty line gives no
        // words.
        if (i == line.size()) return words;
        size_t start = i;
        std::string word;
        // A quoted word may be empty: "" still yields a word, which parseRef later refuses as a
        // target.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    c = line[i++];
                word += c;
            }
            if (!closed) return "unterminated quote in " + quote(line.substr(start));
            // The closing quote must end the word: "a"b is an error, not two words or one joined.
            if (i < line.size() && !isSpace(line[i])) {
                while (i < line.size() && !isSpace(line[i])) ++i;
                return "expected a space after the closing quote in " +
                       quote(line.substr(start, i - start));
            }
        } else {
            while (i < line.size() && !isSpace(line[i])) ++i;
            // Outside quotes a backslash is an ordinary character.
            word = line.substr(start, i - start);
            if (word.find('"') != std::string::npos) {
                return "a quote may only open a word, in " + quote(word);
            }
        }
        words.push_back(std::move(word));
    }
}

// The words after the command name, and the first thing wrong with them.
class Args {
  public:
    // Command and usage are kept as views, so their text must outlive this object; parseLine
    // passes the literals of kCommands. The words are owned.
    Args(std::string_view command, std::string_view usage, std::vector<std::string> words)
        : command_(command), usage_(usage), words_(std::move(words)) {}

    size_t size() const { return words_.size(); }
    const std::string& operator[](size_t i) const { return words_[i]; }
    const std::string& error() const { return error_; }

    // Returns false so that a check can fail and leave in one statement. The parse functions stop
    // at the first false, which keeps the first message.
    bool fail(const std::string& message) {
        error_ = std::string(command_) + ": " + message;
        return false;
    }

    // The parse functions call this before they read words by index, because operator[] and the
    // readers below do no bounds check of their own.
    bool count(size_t least, size_t most) {
        if (words_.size() < least) return fail("missing words, expected " + std::string(usage_));
        if (words_.size() > most) {
            // words_[most] is the first word too many: "wait 1 2" names '2'.
            return fail("unexpected word " + quote(words_[most]) + ", expected " +
                        std::string(usage_));
        }
        return true;
    }

    bool ref(size_t i, std::optional<Ref>& out) {
        std::string why;
        out = parseRef(words_[i], &why);
        // parseRef fills `why` whenever it returns nothing, so the message is never empty here.
        return out || fail(why);
    }

    bool number(size_t i, std::string_view what, double& out) {
        const std::string& word = words_[i];
        if (!looksLikeNumber(word))
            return fail("expected " + std::string(what) + ", got " + quote(word));
        std::optional<double> value = toNumber(word);
        if (!value) return fail(quote(word) + " is out of range");
        out = *value;
        return true;
    }

    bool number(size_t i, std::string_view what, float& out) {
        double value = 0;
        if (!number(i, what, value)) return false;
        // Checked before the cast, as converting a double beyond a float's range is undefined.
        // 1e39 is a good double but fails here.
        if (std::fabs(value) > std::numeric_limits<float>::max()) {
            return fail(quote(words_[i]) + " is out of range");
        }
        out = static_cast<float>(value);
        return true;
    }

    bool integer(size_t i, std::string_view what, int& out) {
        const std::string& word = words_[i];
        std::optional<int> value = toInt(word, true);
        if (value) {
            out = *value;
            return true;
        }
        // toInt gives nothing for two reasons; a word shaped like a number must have been too big,
        // so 99999999999 is "out of range" and "abc" is "expected".
        if (isWholeNumber(word, true)) return fail(quote(word) + " is out of range");
        return fail("expected " + std::string(what) + ", got " + quote(word));
    }

    // Seconds become whole frames so every replay steps exactly the same frames.
    bool seconds(size_t i, int fewestFrames, int& frames) {
        double value = 0;
        if (!number(i, "a number of seconds", value)) return false;
        if (value < 0) return fail("seconds must not be negative, got " + quote(words_[i]));
        double exact = value * kFramesPerSecond;
        // Checked before rounding, so that the result fits an int.
        if (exact >= static_cast<double>(INT_MAX))
            return fail(quote(words_[i]) + " seconds is too long");
        // Rounds to the nearest frame, then raises to fewestFrames. At 60 frames a second, say,
        // 0.004 s is 0.24 of a frame: 0 for a wait, 1 for a drag.
        frames = std::max(fewestFrames, static_cast<int>(std::lround(exact)));
        return true;
    }

    // Two leading numbers are taken as a screen point. One number alone is not, so "drag 5" looks
    // for a target named 5.
    bool startsWithPoint() const {
        return words_.size() >= 2 && looksLikeNumber(words_[0]) && looksLikeNumber(words_[1]);
    }

  private:
    std::string_view command_;
    std::string_view usage_;
    std::vector<std::string> words_;
    std::string error_;
};

bool parseNothing(Args& args, Command&) {
    return args.count(0, 0);
}

// A wait may come to no frames at all, unlike a drag or an orbit.
bool parseWait(Args& args, Command& c) {
    return args.count(1, 1) && args.seconds(0, 0, c.frames);
}

bool parseFrames(Args& args, Command& c) {
    if (!args.count(1, 1) || !args.integer(0, "a whole number of frames", c.frames)) return false;
    return c.frames >= 0 || args.fail("frames must not be negative, got " + quote(args[0]));
}

bool parseTarget(Args& args, Command& c) {
    return args.count(1, 1) && args.ref(0, c.ref);
}

// x and y have two meanings: with hasPoint set they are the point itself, otherwise an offset that
// goes with the target.
bool parsePress(Args& args, Command& c) {
    if (args.startsWithPoint()) {
        c.hasPoint = true;
        return args.count(2, 2) && args.number(0, "a number", c.x) &&
               args.number(1, "a number", c.y);
    }
    if (!args.count(1, 3) || !args.ref(0, c.ref)) return false;
    // count() can only bound the number of words, so the two-word case between the valid 1 and 3
    // is refused here.
    if (args.size() == 2) return args.fail("an offset needs both DX and DY");
    return args.size() == 1 ||
           (args.number(1, "a number for DX", c.x) && args.number(2, "a number for DY", c.y));
}

// A drag always lasts at least a frame: the press and the release cannot share one.
bool parseDrag(Args& args, Command& c) {
    // The index of the optional seconds: 1 after a target, 2 after a point.
    size_t next = 1;
    if (args.startsWithPoint()) {
        c.hasPoint = true;
        if (!args.count(2, 3) || !args.number(0, "a number", c.x) ||
            !args.number(1, "a number", c.y)) {
            return false;
        }
        next = 2;
    } else if (!args.count(1, 2) || !args.ref(0, c.ref)) {
        return false;
    }
    if (args.size() == next) {
        c.frames = 1;
        return true;
    }
    // Even "drag TARGET 0" becomes one frame, the same as leaving the seconds out.
    return args.seconds(next, 1, c.frames);
}

bool parseOrbit(Args& args, Command& c) {
    return args.count(3, 3) && args.ref(0, c.ref) &&
           args.number(1, "a number of degrees", c.degrees) && args.seconds(2, 1, c.frames);
}

bool parseKey(Args& args, Command& c) {
    if (!args.count(1, 1)) return false;
    if (args[0] != "back")
        return args.fail("unknown key " + quote(args[0]) + ", the only key is 'back'");
    c.word = args[0];
    return true;
}

// A sign is allowed, so a negative number passes here.
bool parseGoto(Args& args, Command& c) {
    return args.count(1, 1) && args.integer(0, "a whole number", c.number);
}

// The name becomes a file in the shots folder, so it must not reach outside it.
bool parseShot(Args& args, Command& c) {
    if (!args.count(1, 1)) return false;
    const std::string& name = args[0];
    bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
        return isLetter(ch) || isDigit(ch) || ch == '-' || ch == '_' || ch == '.';
    });
    if (!plain) {
        return args.fail("a name may hold only letters, digits, '-', '_' and '.', got " +
                         quote(name));
    }
    // The characters allowed above include the dot, so the names of the current and parent folders
    // need a refusal of their own. "a..b" is refused as well; "a.b" is fine.
    if (name == "." || name.find("..") != std::string::npos) {
        return args.fail("a name must not be '.' or contain '..', got " + quote(name));
    }
    c.word = name;
    return true;
}

// One row per command. The usage text is shown after "expected" when there are too few or too many
// words, so it must match what the parse function accepts.
struct CommandSyntax {
    std::string_view name;
    Command::Op op;
    std::string_view usage;
    bool (*parse)(Args&, Command&);
};

// parseLine compares names exactly, case included, and takes the first match, so each name must be
// unique.
constexpr std::array kCommands{
    CommandSyntax{"wait", Command::Op::Wait, "'wait SECONDS'", parseWait},
    CommandSyntax{"frames", Command::Op::Frames, "'frames COUNT'", parseFrames},
    CommandSyntax{"tap", Command::Op::Tap, "'tap TARGET'", parseTarget},
    CommandSyntax{"press", Command::Op::Press, "'press TARGET [DX DY]' or 'press X Y'", parsePress},
    CommandSyntax{"drag", Command::Op::Drag, "'drag TARGET [SECONDS]' or 'drag X Y [SECONDS]'",
                  parseDrag},
    CommandSyntax{"orbit", Command::Op::Orbit, "'orbit TARGET DEGREES SECONDS'", parseOrbit},
    CommandSyntax{"release", Command::Op::Release, "'release'", parseNothing},
    CommandSyntax{"key", Command::Op::Key, "'key back'", parseKey},
    CommandSyntax{"goto", Command::Op::Goto, "'goto NUMBER'", parseGoto},
    CommandSyntax{"shot", Command::Op::Shot, "'shot NAME'", parseShot},
    CommandSyntax{"state", Command::Op::State, "'state'", parseNothing},
    CommandSyntax{"inspect", Command::Op::Inspect, "'inspect TARGET'", parseTarget},
    CommandSyntax{"quit", Command::Op::Quit, "'quit'", parseNothing},
};

// Returns the problem with the line, or nothing when it holds no command.
std::variant<std::optional<Command>, std::string> parseLine(std::string_view line) {
    size_t first = line.find_first_not_of(" \t");
    // A '#' opens a comment only at the start of a line. Further on it is an ordinary word, since
    // button targets begin with it: "tap #Shop.Buy".
    if (first == std::string_view::npos || line[first] == '#') return std::nullopt;
    auto split = splitWords(line);
    if (auto* problem = std::get_if<std::string>(&split)) return std::move(*problem);
    auto& words = std::get<std::vector<std::string>>(split);
    // A copy, because the word is erased from the list before the rest goes to Args.
    const std::string name = words.front();
    auto syntax = std::find_if(kCommands.begin(), kCommands.end(),
                               [&](const CommandSyntax& s) { return s.name == name; });
    if (syntax == kCommands.end()) return "unknown command " + quote(name);
    words.erase(words.begin());
    Args args(syntax->name, syntax->usage, std::move(words));
    Command command;
    command.op = syntax->op;
    if (!syntax->parse(args, command)) return args.error();
    return command;
}

}  // namespace

// Tries '@', 'tag:' and '#' first, and each of these commits: a malformed "@1x" is an error, never
// a plain name. Whatever is left is a field if it has that shape, and otherwise a name. `error`
// may be null when the caller does not want the reason.
std::optional<Ref> parseRef(std::string_view word, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<Ref> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    Ref ref;
    // The whole word is kept beside its parts, because writeScript writes a target from this text
    // alone.
    ref.text = word;
    if (word.empty()) return fail("expected a target, got an empty name");
    if (word.front() == '@') {
        std::string_view cls = word.substr(1);
        if (!isIdentifier(cls))
            return fail("expected @Class with a class name, got " + quote(word));
        ref.kind = Ref::Kind::Behaviour;
        ref.name = cls;
        return ref;
    }
    if (word.starts_with("tag:")) {
        std::string_view rest = word.substr(4);
        size_t open = rest.find('[');
        // The order matters: a missing '[' is caught before back() is called, which would be
        // undefined on the empty rest of a bare "tag:".
        if (open == 0 || open == std::string_view::npos || rest.back() != ']' ||
            rest.substr(0, open).find(']') != std::string_view::npos) {
            return fail("expected tag:NAME[INDEX], got " + quote(word));
        }
        ref.index = toIndex(rest.substr(open + 1, rest.size() - open - 2));
        if (!ref.index)
            return fail("a tag index must be a whole number 0 or more, got " + quote(word));
        ref.kind = Ref::Kind::Tag;
        ref.name = rest.substr(0, open);
        return ref;
    }
    if (word.front() == '#') {
        std::string_view rest = word.substr(1);
        size_t colon = rest.find(':');
        // Without a colon the length is npos, and substr then gives all that is left.
        std::string_view path = rest.substr(0, colon);
        size_t dot = path.find('.');
        if (dot == std::string_view::npos || !isIdentifier(path.substr(0, dot)) ||
            !isIdentifier(path.substr(dot + 1))) {
            return fail("expected #Class.Operation or #Class.Operation:ARG, got " + quote(word));
        }
        if (colon != std::string_view::npos) {
            // "#Shop.Buy:-3" gives -3. A colon with nothing after it is an error, not a button
            // without an argument.
            ref.arg = toInt(rest.substr(colon + 1), true);
            if (!ref.arg)
                return fail("a button argument must be a whole number, got " + quote(word));
        }
        ref.kind = Ref::Kind::Button;
        ref.name = path.substr(0, dot);
        ref.member = path.substr(dot + 1);
        return ref;
    }
    // "Door.left" is thus a field, while "my door.left" fails as an identifier and is a name.
    if (auto field = parseField(word)) return field;
    ref.name = word;
    return ref;
}

std::variant<Script, ParseError> parseScript(std::string_view text) {
    Script script;
    int number = 0;
    while (!text.empty()) {
        // Counts blank and comment lines too, so the number matches what an editor shows.
        ++number;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // After a final newline nothing is left and the loop ends, so it adds no empty line; a
        // last line without one is still parsed.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Files with CRLF line ends would otherwise leave the '\r' stuck to the last word.
        if (line.ends_with('\r')) line.remove_suffix(1);
        auto parsed = parseLine(line);
        if (auto* problem = std::get_if<std::string>(&parsed)) {
            return ParseError{number, "line " + std::to_string(number) + ": " + *problem};
        }
        if (auto& command = std::get<std::optional<Command>>(parsed)) {
            // Set here because parseLine does not know where its line stands in the text.
            command->line = number;
            script.commands.push_back(std::move(*command));
        }
    }
    return script;
}

std::variant<Script, ParseError> loadScript(const std::filesystem::path& file) {
    const std::string where = quote(file.string());
    std::string why;
    const auto bytes = readRegularFile(file, kLargestScript, &why);
    if (!bytes) return ParseError{0, "cannot read script " + where + ": " + why};
    const std::string text(bytes->begin(), bytes->end());
    auto result = parseScript(text);
    if (auto* error = std::get_if<ParseError>(&result)) {
        error->message = file.string() + ": " + error->message;
    }
    return result;
}

namespace {
// The shortest decimal that reads back as the very same value.
template <class T>
std::string exactly(T v) {
    // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of
    // room and its error code needs no check.
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
// A float reads back through a double, so it is written as one.
std::string number(float v) {
    // 0.1f comes out as 0.10000000149011612, the exact double that casts back to the same float.
    return exactly(static_cast<double>(v));
}
// The inverse of Args::seconds: the fraction may be inexact, but multiplying back and rounding
// gives the same count. At 60 frames a second, 7 frames are about 0.1167 s, which rounds back to
// 7.
std::string seconds(int frames) {
    return exactly(static_cast<double>(frames) / kFramesPerSecond);
}
// Quotes only where splitWords needs it. An empty text is quoted too, or the word would vanish
// from the line; backslashes and quotes inside are escaped the way splitWords undoes them.
std::string word(const Ref& r) {
    if (r.text.find_first_of(" \t\"\\") == std::string::npos && !r.text.empty()) return r.text;
    std::string out = "\"";
    for (char c : r.text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
}  // namespace

std::string writeScript(const std::vector<Command>& commands) {
    std::string s;
    for (const Command& c : commands) {
        const std::string target = c.ref ? word(*c.ref) : std::string();
        // Built for every command but used by press and drag alone; for the others x and y carry
        // no meaning.
        const std::string at = number(c.x) + " " + number(c.y);
        switch (c.op) {
            case Command::Op::Wait:
                s += "wait " + seconds(c.frames);
                break;
            case Command::Op::Frames:
                s += "frames " + std::to_string(c.frames);
                break;
            case Command::Op::Tap:
                s += "tap " + target;
                break;
            case Command::Op::Press:
                // The offset is written even when it is 0 0, which parsePress accepts as the
                // three-word form.
                s += "press " + (c.hasPoint ? at : target + " " + at);
                break;
            case Command::Op::Drag:
                // The seconds are always written out, though a script may omit them. An offset has
                // no place in a drag at a target.
                s += "drag " + (c.hasPoint ? at : target) + " " + seconds(c.frames);
                break;
            case Command::Op::Orbit:
                s += "orbit " + target + " " + number(c.degrees) + " " + seconds(c.frames);
                break;
            case Command::Op::Release:
                s += "release";
                break;
            case Command::Op::Key:
                s += "key " + c.word;
                break;
            case Command::Op::Goto:
                s += "goto " + std::to_string(c.number);
                break;
            case Command::Op::Shot:
                s += "shot " + c.word;
                break;
            case Command::Op::State:
                s += "state";
                break;
            case Command::Op::Inspect:
                s += "inspect " + target;
                break;
            case Command::Op::Quit:
                s += "quit";
                break;
        }
        s += '\n';
    }
    return s;
}

}  // namespace frock::driver
