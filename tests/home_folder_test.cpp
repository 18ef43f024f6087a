// Where the game keeps its settings and photos when the environment says
// little: no HOME (a service, `env -i`), or no working folder either.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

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
                  home / ".local" / "state" / "frockshop");
    }
    EXPECT_EQ(frock::homeFolder(envOf(given)), fs::path("/somewhere/else"));
}

TEST(HomeFolder, TheDataFolderWithNoHomeAtAll) {
    const Env none, xdg = {{"XDG_STATE_HOME", "/state"}};
    EXPECT_EQ(frock::driver::defaultDataDir(envOf(xdg), std::nullopt),
              fs::path("/state/frockshop"));
    EXPECT_EQ(frock::driver::defaultDataDir(envOf(none), fs::path("/h")),
              fs::path("/h/.local/state/frockshop"));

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

// The settings' folder, and the one an earlier version kept them in: an XDG
// variable counts only when it holds an absolute path.
TEST(HomeFolder, TheStoresFoldersFollowTheXdgVariablesWhenAbsolute) {
    struct Case {
        Env env;
        fs::path now, before;
    };
    const fs::path h = "/home/kid";
    const std::vector<Case> cases = {
        {{}, h / ".local/state/frockshop", h / ".local/share/frockshop"},
        {{{"XDG_STATE_HOME", "/st"}, {"XDG_DATA_HOME", "/da"}}, "/st/frockshop", "/da/frockshop"},
        {{{"XDG_STATE_HOME", "st"}, {"XDG_DATA_HOME", "./da"}},
         h / ".local/state/frockshop",
         h / ".local/share/frockshop"},
        {{{"XDG_STATE_HOME", ""}, {"XDG_DATA_HOME", ""}},
         h / ".local/state/frockshop",
         h / ".local/share/frockshop"},
        {{{"XDG_STATE_HOME", "~/state"}},
         h / ".local/state/frockshop",
         h / ".local/share/frockshop"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
        EXPECT_EQ(frock::driver::defaultDataDir(envOf(c.env), h), c.now) << shown;
        EXPECT_EQ(frock::driver::formerDataDir(envOf(c.env), h), c.before) << shown;
    }
    EXPECT_EQ(frock::driver::formerDataDir(envOf({}), std::nullopt), std::nullopt);
}

}  // namespace
