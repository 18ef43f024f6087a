#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/AssetsLocation.h"

namespace fs = std::filesystem;
using frock::AssetsLayout;
using frock::locateAssets;

namespace {

// A scratch tree holding an installed prefix and a build folder beside the
// source's assets.
class AssetsLocation : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("frock-assets-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "build");
        fs::create_directories(root_ / "prefix/bin");
        layout_ = {"../share/frockshop", root_ / "build", root_ / "source/assets"};
    }
    void TearDown() override { fs::remove_all(root_); }
    void installScenes() { fs::create_directories(root_ / "prefix/share/frockshop/scenes"); }

    fs::path root_;
    AssetsLayout layout_;
};

TEST_F(AssetsLocation, InstalledBinaryReadsTheFolderBesideItWherever) {
    installScenes();
    EXPECT_EQ(locateAssets(root_ / "prefix/bin/frockshop", layout_),
              root_ / "prefix/share/frockshop");
    // The whole prefix moved after installing.
    fs::rename(root_ / "prefix", root_ / "moved");
    EXPECT_EQ(locateAssets(root_ / "moved/bin/frockshop", layout_),
              root_ / "moved/share/frockshop");
}

TEST_F(AssetsLocation, InstalledBinaryWithoutItsAssetsNamesWhereItLooked) {
    // A folder with no scenes in it is not an installed game's assets.
    fs::create_directories(root_ / "prefix/share/frockshop");
    EXPECT_EQ(locateAssets(root_ / "prefix/bin/frockshop", layout_),
              root_ / "prefix/share/frockshop");
}

TEST_F(AssetsLocation, TheBuildsOwnBinaryReadsTheSourceAssets) {
    EXPECT_EQ(locateAssets(root_ / "build/frockshop", layout_), layout_.buildAssets);
    // The same folder by another spelling.
    EXPECT_EQ(locateAssets(root_ / "prefix/../build/frockshop", layout_), layout_.buildAssets);
    // Unknown to the kernel (no /proc): only the build's can be trusted.
    EXPECT_EQ(locateAssets({}, layout_), layout_.buildAssets);
}

TEST_F(AssetsLocation, AnInstallInsideTheBuildTreeWins) {
    // cmake --install --prefix <build>: its share folder, not the source's.
    layout_.buildDir = root_ / "prefix/bin";
    installScenes();
    EXPECT_EQ(locateAssets(root_ / "prefix/bin/frockshop", layout_),
              root_ / "prefix/share/frockshop");
}

// The catalogs are found as the assets are, except that the shared locale
// folder of a prefix is there whether or not the game was installed into it:
// only the game's own catalog in it makes it the game's.
TEST_F(AssetsLocation, TheTranslationsAreFoundAsTheAssetsAre) {
    const AssetsLayout locale{"../share/locale", root_ / "build", root_ / "build/locale"};
    const auto installCatalog = [&](const char* prefix, const char* lang) {
        fs::create_directories(root_ / prefix / "share/locale" / lang / "LC_MESSAGES");
        std::ofstream(root_ / prefix / "share/locale" / lang / "LC_MESSAGES/frockshop.mo") << "";
    };
    fs::create_directories(root_ / "usr/bin");
    fs::create_directories(root_ / "usr/share/locale/fr/LC_MESSAGES");
    std::ofstream(root_ / "usr/share/locale/fr/LC_MESSAGES/other-program.mo") << "";
    installCatalog("prefix", "de");
    struct Case {
        const char* what;
        fs::path exe, expected;
    } cases[] = {
        {"an installed game", root_ / "prefix/bin/frockshop", root_ / "prefix/share/locale"},
        {"the build's own binary", root_ / "build/frockshop", root_ / "build/locale"},
        {"its own path unknown", {}, root_ / "build/locale"},
        {"a shared folder without the game's catalog, named where it looked",
         root_ / "usr/bin/frockshop", root_ / "usr/share/locale"},
    };
    for (const Case& c : cases) EXPECT_EQ(frock::locateLocale(c.exe, locale), c.expected) << c.what;
    // The build's binary beside a shared folder of other programs' catalogs.
    const AssetsLayout inUsr{"../share/locale", root_ / "usr/bin", root_ / "build/locale"};
    EXPECT_EQ(frock::locateLocale(root_ / "usr/bin/frockshop", inUsr), root_ / "build/locale");
    installCatalog("usr", "pl");
    EXPECT_EQ(frock::locateLocale(root_ / "usr/bin/frockshop", inUsr), root_ / "usr/share/locale");
}

TEST(RunningExecutable, IsThisTestBinary) {
    EXPECT_EQ(frock::runningExecutable().filename(), "frockshop_tests");
    EXPECT_TRUE(frock::runningExecutable().is_absolute());
}

}  // namespace
