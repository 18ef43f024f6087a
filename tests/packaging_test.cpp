// What the desktop reads about the game beside what the game itself does:
// the window's class a dock matches to the menu entry, and the manual page
// beside the options the game takes.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "PackagingFiles.h"
#include "platform/driver/Options.h"
#include "platform/render/WindowIdentity.h"

namespace {

TEST(Packaging, TheWindowsClassIsTheDesktopEntrysStartupWMClass) {
    const std::string declared = desktopEntryValue("StartupWMClass");
    ASSERT_FALSE(declared.empty()) << "the desktop entry names no window class";
    EXPECT_EQ(declared, frock::windowClass());
    // On Wayland the class is the app id, which docks match to the entry's
    // file name.
    EXPECT_EQ(declared, metainfoId());
}

// The options the page's entries (the tag under each .TP) begin with:
// ".B \-\-headless", ".BI \-\-seed " n"", ".BR \-\-autoplay [...]".
std::set<std::string> manualPageEntries(const std::string& page) {
    std::set<std::string> entries;
    std::istringstream lines(page);
    const std::regex tag(R"(^\.B[IR]? ((\\-)+[a-z\\-]*))");
    std::smatch m;
    std::string previous;
    for (std::string line; std::getline(lines, line); previous = line)
        if (previous == ".TP" && std::regex_search(line, m, tag))
            entries.insert(std::regex_replace(m[1].str(), std::regex(R"(\\-)"), "-"));
    return entries;
}

TEST(Packaging, TheManualPageDescribesEveryOptionTheHelpLists) {
    const std::string usage = frock::driver::usage();
    const std::set<std::string> described = manualPageEntries(packagingText("frockshop.6"));
    const std::regex option(R"(--[a-z][a-z-]*)");
    int listed = 0;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it, ++listed)
        EXPECT_TRUE(described.count(it->str())) << it->str() << " has no entry in frockshop.6";
    EXPECT_GT(listed, 10) << usage;
}

}  // namespace
