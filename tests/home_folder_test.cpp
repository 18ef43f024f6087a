// Where the game keeps its settings and photos when the environment says
// little: no HOME (a service, `env -i`), or no working folder either.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <map>
#include <string>

#include "platform/driver/Options.h"
#include "platform/engine/HomeFolder.h"
#include "platform/photo/PicturesFolder.h"

namespace fs = std::filesystem;

namespace {

using Env = std::map<std::string, std::string>;

frock::EnvFn envOf(const Env& vars) {
    return [&vars](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// The home the system's password database gives this user.
fs::path passwdHome() {
    const passwd* p = ::getpwuid(::getuid());
    return p && p->pw_dir ? fs::path(p->pw_dir) : fs::path();
}

TEST(HomeFolder, WithoutHomeTheDataAndPicturesStayInTheUsersHome) {
    const fs::path home = passwdHome();
    ASSERT_FALSE(home.empty()) << "this user has no entry in the password database";
    const Env unset, empty = {{"HOME", ""}}, given = {{"HOME", "/somewhere/else"}};
    for (const Env* env : {&unset, &empty}) {
        EXPECT_EQ(frock::homeFolder(envOf(*env)), home);
        // The same folder as a HOME naming that home would give.
        const Env named = {{"HOME", home.string()}};
        EXPECT_EQ(frock::userPicturesDir(envOf(*env)), frock::userPicturesDir(envOf(named)));
        EXPECT_EQ(frock::driver::defaultDataDir(envOf(*env), frock::homeFolder(envOf(*env))),
                  home / ".local" / "share" / "frockshop");
    }
    EXPECT_EQ(frock::homeFolder(envOf(given)), fs::path("/somewhere/else"));
}

TEST(HomeFolder, TheDataFolderWithNoHomeAtAll) {
    const Env none, xdg = {{"XDG_DATA_HOME", "/data"}};
    EXPECT_EQ(frock::driver::defaultDataDir(envOf(xdg), std::nullopt), fs::path("/data/frockshop"));
    EXPECT_EQ(frock::driver::defaultDataDir(envOf(none), fs::path("/h")),
              fs::path("/h/.local/share/frockshop"));

    // Started in a folder that has since gone: no folder, said, not thrown.
    const fs::path was = fs::current_path();
    const fs::path gone = fs::temp_directory_path() / ("frock-gone-" + std::to_string(::getpid()));
    fs::create_directories(gone);
    fs::current_path(gone);
    fs::remove(gone);
    std::optional<fs::path> found;
    EXPECT_NO_THROW(found = frock::driver::defaultDataDir(envOf(none), std::nullopt));
    EXPECT_EQ(found, std::nullopt);
    fs::current_path(was);
    EXPECT_EQ(frock::driver::defaultDataDir(envOf(none), std::nullopt), was / "frockshop-data");
}

}  // namespace
