// The browser's language: the page names it in LANG (from the browser's
// first language, as Emscripten sets it), and the catalogs are read here.
// The C library's own catalog reader faults on Debian's Emscripten (a read
// out of bounds in every lookup, whether a catalog is found or not), so the
// same .mo files are looked up by this small reader instead.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Language.h"

namespace frock {

namespace {
// The game's one thread chooses and reads.
std::unordered_map<std::string, std::string> gTranslations;

std::uint32_t word(const std::string& mo, std::size_t at, bool swapped) {
    if (at + 4 > mo.size()) return 0;
    std::uint32_t w;
    std::memcpy(&w, mo.data() + at, 4);
    return swapped ? __builtin_bswap32(w) : w;
}

// A GNU message catalog: its original strings and translations, side by
// side in two tables of (length, offset).
bool readCatalog(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string mo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::uint32_t magic = word(mo, 0, false);
    const bool swapped = magic == 0xde120495u;
    if (!swapped && magic != 0x950412deu) return false;
    const std::uint32_t count = word(mo, 8, swapped);
    const std::uint32_t originals = word(mo, 12, swapped), translations = word(mo, 16, swapped);
    const auto text = [&](std::uint32_t table, std::uint32_t i, std::string& out) {
        const std::uint32_t length = word(mo, table + 8 * i, swapped);
        const std::uint32_t offset = word(mo, table + 8 * i + 4, swapped);
        if (offset > mo.size() || length > mo.size() - offset) return false;
        out.assign(mo, offset, length);
        return true;
    };
    std::string original, translated;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!text(originals, i, original) || !text(translations, i, translated)) return false;
        // The header (the empty original) and plural forms are not the game's.
        if (original.empty() || original.find('\0') != std::string::npos) continue;
        gTranslations[original] = translated.substr(0, translated.find('\0'));
    }
    return true;
}
}  // namespace

void chooseLanguage(const std::filesystem::path& localeDir) {
    gTranslations.clear();
    const char* lang = std::getenv("LANG");
    std::string name = lang ? lang : "";
    name = name.substr(0, name.find_first_of(".@"));
    // fr_FR, then fr.
    for (const std::string& candidate : {name, name.substr(0, name.find('_'))})
        if (!candidate.empty() && candidate != "C" &&
            readCatalog(localeDir / candidate / "LC_MESSAGES" / "frockshop.mo"))
            return;
}

const char* tr(const char* english) {
    if (!*english) return english;
    const auto found = gTranslations.find(english);
    return found == gTranslations.end() || found->second.empty() ? english : found->second.c_str();
}

}  // namespace frock
