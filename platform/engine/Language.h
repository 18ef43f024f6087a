#pragma once

#include <filesystem>

namespace frock {

// The words a player reads come in the language the desktop asks for
// (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG), from the catalogs under
// `localeDir` (<lang>/LC_MESSAGES/frockshop.mo). A language the system has
// no locale installed for is still shown. Numbers in files and traces keep
// their point whatever the language. Call it before threads that read the
// environment start; a second call picks the language again.
void chooseLanguage(const std::filesystem::path& localeDir);

// `english` in the chosen language, or itself when there is no translation:
// for words the code composes (a number in a sentence).
const char* tr(const char* english);

// English words handed to a label or drawn as they are: every label is
// translated as it is drawn, so this only marks them for the catalogs.
constexpr const char* translatable(const char* english) {
    return english;
}

// Both are the keywords the extraction of the game's sentences looks for.

}  // namespace frock
