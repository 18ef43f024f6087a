#include "platform/photo/PicturesFolder.h"

#include <string>

#include "platform/engine/RegularFile.h"

namespace frock {

namespace {

constexpr std::string_view kKey = "XDG_PICTURES_DIR";
constexpr std::string_view kHome = "$HOME";
// The file is a few lines; anything far larger is not one.
constexpr std::size_t kLargestUserDirs = 1 << 20;

std::string_view trimmedStart(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// One line's folder, or nothing if the line does not name one the way the
// lookup accepts.
std::optional<std::filesystem::path> folderOf(std::string_view line,
                                              const std::filesystem::path& home) {
    line = trimmedStart(line);
    if (line.substr(0, kKey.size()) != kKey) return std::nullopt;
    line = trimmedStart(line.substr(kKey.size()));
    if (line.empty() || line.front() != '=') return std::nullopt;
    line = trimmedStart(line.substr(1));
    if (line.empty() || line.front() != '"') return std::nullopt;
    line.remove_prefix(1);
    bool fromHome = false;
    // "$HOME" alone, or "$HOME/" and a folder under it; "$HOMEWORK" is no home.
    if (line.substr(0, kHome.size()) == kHome &&
        (line.size() == kHome.size() || line[kHome.size()] == '/' || line[kHome.size()] == '"')) {
        fromHome = true;
        line.remove_prefix(kHome.size());
        if (!line.empty() && line.front() == '/') line.remove_prefix(1);
    } else if (line.empty() || line.front() != '/') {
        // A relative folder means nothing here: the lookup skips it.
        return std::nullopt;
    }
    std::string rest;
    for (std::size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        rest += line[i];
    }
    if (!fromHome) return std::filesystem::path(rest);
    return rest.empty() ? home : home / rest;
}

}  // namespace

std::optional<std::filesystem::path> picturesDirFromUserDirs(std::string_view text,
                                                             const std::filesystem::path& home) {
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (auto f = folderOf(text.substr(0, end), home)) found = std::move(f);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return found;
}

std::filesystem::path userPicturesDir(const EnvFn& env, std::string* problem) {
    const std::filesystem::path home = homeFolder(env).value_or("/");
    // A relative config home is to be ignored, as every XDG folder is.
    const char* c = env("XDG_CONFIG_HOME");
    const std::filesystem::path config =
        c && *c == '/' ? std::filesystem::path(c) : home / ".config";
    const std::filesystem::path file = config / "user-dirs.dirs";
    std::string why;
    if (const auto bytes = readRegularFile(file, kLargestUserDirs, &why)) {
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (auto f = picturesDirFromUserDirs(text, home)) return *f;
    } else if (problem && why != kNoSuchFile) {
        *problem =
            file.string() + ": " + why + "; the pictures folder is " + (home / "Pictures").string();
    }
    return home / "Pictures";
}

}  // namespace frock
