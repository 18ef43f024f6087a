#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/Renderer.h"

namespace fs = std::filesystem;

namespace {

class PictureReadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("frock-pictures-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    fs::path dir_;
};

// Files whose width and height we can read but the rasteriser cannot: it
// takes the first '>' for the end of a tag, knows no comments and pairs a
// stray word with the next value. Accepted, each would load and then draw
// as nothing.
TEST_F(PictureReadingTest, AnSvgTheRasteriserFindsNoSizeInIsRefusedOnLoading) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a stray word before the width", R"(<svg "" width="1"height="1">)"},
        {"a '>' inside a quoted value", R"(<svg id=">" width="10" height="10"></svg>)"},
        {"the root tag inside a comment", R"(<!-- <svg width="10" height="10"> --><p/>)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path file = write("case" + std::to_string(n++) + ".svg", c.text);
        std::string error;
        EXPECT_EQ(frock::loadPicture(file, "p", &error), nullptr) << c.what;
        EXPECT_EQ(error.rfind(file.string() + ": a broken SVG picture", 0), 0u)
            << c.what << ": " << error;
    }

    // The same size, written as the rasteriser reads it, loads.
    std::string error;
    const frock::PictureRef fine =
        frock::loadPicture(write("fine.svg", R"(<svg width="10" height="10"></svg>)"), "p", &error);
    ASSERT_NE(fine, nullptr) << error;
    EXPECT_FLOAT_EQ(fine->naturalSize.x, 0.1f);
}

}  // namespace
