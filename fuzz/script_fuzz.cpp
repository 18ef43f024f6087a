// Any text as a play script: it parses or names its bad line, and reading it
// from a file gives the same answer with the file's path in front.

#include <cstddef>
#include <cstdint>
#include <variant>

#include "fuzz/FuzzSupport.h"
#include "platform/driver/Script.h"

using namespace frock;
using namespace frock::driver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::text(data, size);
    const auto parsed = parseScript(text);

    // Counting starts at 1 because text without a newline is still one line. "a\nb\n" counts 3, so
    // an error placed on the empty line after the last newline is still in range.
    int lines = 1;
    for (char c : text) lines += c == '\n';
    if (const auto* script = std::get_if<Script>(&parsed)) {
        int previous = 0;
        for (const Command& c : script->commands) {
            fuzz::expect(c.line > previous && c.line <= lines, "commands come in line order");
            previous = c.line;
            if (c.op == Command::Op::Drag || c.op == Command::Op::Orbit)
                fuzz::expect(c.frames >= 1, "a drag or orbit lasts at least one frame");
            if (c.op == Command::Op::Wait || c.op == Command::Op::Frames)
                fuzz::expect(c.frames >= 0, "a wait never runs backwards");
        }
    } else {
        const auto& error = std::get<ParseError>(parsed);
        fuzz::expect(error.line >= 1 && error.line <= lines, "a bad line is one of the script's");
        fuzz::expect(error.message.starts_with("line " + std::to_string(error.line) + ":"),
                     "the message leads with its line: " + error.message);
    }

    const auto file = fuzz::scratch() / "run.script";
    fuzz::writeFile(file, text);
    const auto loaded = loadScript(file);
    // This comes before the branches below: they pick the alternative from loaded and then take
    // the same one from parsed, where std::get throws if the two differ.
    fuzz::expect(loaded.index() == parsed.index(), "a file reads as its text");
    if (const auto* script = std::get_if<Script>(&loaded)) {
        fuzz::expect(script->commands == std::get<Script>(parsed).commands,
                     "a file gives the commands its text gives");
    } else {
        const auto& error = std::get<ParseError>(loaded);
        // Only the line is compared, not the message, because the loaded message also carries the
        // path.
        fuzz::expect(error.line == std::get<ParseError>(parsed).line,
                     "a file fails where its text does");
        fuzz::expect(error.message.find(file.string()) != std::string::npos,
                     "the message names the file: " + error.message);
    }
    return 0;
}
