#pragma once

// The packaging files in the source tree (packaging/, named after the
// application id), read the way a software centre or a dock reads them.

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

inline std::string packagingText(const std::string& file) {
    std::ifstream in(std::filesystem::path(FROCK_PACKAGING_DIR) / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The id the metainfo gives the game: what software centres know it by.
inline std::string metainfoId() {
    const std::string xml = packagingText(std::string(FROCK_APP_ID) + ".metainfo.xml");
    std::smatch m;
    return std::regex_search(xml, m, std::regex(R"(<id>\s*([^<\s]*)\s*</id>)")) ? m[1].str() : "";
}

// A key of the desktop entry; empty when it has none.
inline std::string desktopEntryValue(const std::string& key) {
    std::istringstream entry(packagingText(std::string(FROCK_APP_ID) + ".desktop"));
    for (std::string line; std::getline(entry, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}
