#include "platform/engine/Language.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace frock {

namespace {
constexpr const char* kDomain = "frockshop";
// What this file put in LANGUAGE, so a second choice replaces it.
std::string namedHere;

const char* firstSet(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (const char* v = std::getenv(name); v && *v) return v;
    return nullptr;
}
}  // namespace

void chooseLanguage(const std::filesystem::path& localeDir) {
    if (!std::setlocale(LC_ALL, "")) {
        // A family's desktop may ask for a language whose locale was never
        // generated: gettext follows LANGUAGE only outside the plain C
        // locale, so the asked-for one is named there.
        std::setlocale(LC_ALL, "C.UTF-8");
        const char* asked = firstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
        const char* language = firstSet({"LANGUAGE"});
        if (asked && (!language || language == namedHere)) {
            setenv("LANGUAGE", asked, 1);
            namedHere = asked;
        }
    }
    // Scene files, scripts, pictures and traces write 0.5, never 0,5.
    std::setlocale(LC_NUMERIC, "C");
    // Diagnostic lines stay in English: the C library's own messages (the
    // reasons a file could not be written) find no catalog.
    bindtextdomain("libc", "/nonexistent");
    bindtextdomain(kDomain, localeDir.c_str());
    // The labels are drawn from UTF-8, whatever the locale's own charset.
    bind_textdomain_codeset(kDomain, "UTF-8");
    // Also forgets translations looked up in the language chosen before.
    textdomain(kDomain);
}

const char* tr(const char* english) {
    return *english ? dgettext(kDomain, english) : english;
}

}  // namespace frock
