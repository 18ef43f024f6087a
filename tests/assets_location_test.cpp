#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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

TEST(RunningExecutable, IsThisTestBinary) {
    EXPECT_EQ(frock::runningExecutable().filename(), "frockshop_tests");
    EXPECT_TRUE(frock::runningExecutable().is_absolute());
}

}  // namespace
