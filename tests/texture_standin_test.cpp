// A window's textures: a picture drawn at a new size (a camera zooming) is
// drawn from the texture it has until a worker has made the new raster, and
// a frame uploads at most one raster a texture stood in for; off-screen
// drawing makes each size at once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/RenderTextures.h"
#include "platform/render/Renderer.h"

using namespace frock;

namespace {

PictureRef svgPicture(const std::string& name) {
    const std::string text =
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
        "<rect width='100' height='100' fill='#ff0000'/><circle cx='50' cy='50' r='30'/></svg>";
    std::string error;
    PictureRef p = pictureFromBytes(std::vector<unsigned char>(text.begin(), text.end()),
                                    name + ".svg", name, &error);
    EXPECT_TRUE(p) << error;
    return p;
}

class TextureStandInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // Waits for the sign that the worker has made a raster of the picture.
    static bool delivered(const PictureRef& p) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (rastersAhead(p) == 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TextureStandInTest, ANewSizeIsDrawnFromTheTextureThereUntilTheWorkerHasMadeIt) {
    render::TextureCache cache(renderer_, true);
    const PictureRef a = svgPicture("a"), b = svgPicture("b");
    for (const PictureRef& p : {a, b}) EXPECT_EQ(cache.get(*p, 100, 100).w, 100);
    cache.endFrame();

    // Zoomed in: both still show their 100 px textures, stretched.
    for (const PictureRef& p : {a, b}) EXPECT_EQ(cache.get(*p, 300, 300).w, 100);
    ASSERT_TRUE(delivered(a));
    ASSERT_TRUE(delivered(b));
    cache.endFrame();
    // One upload a frame: the second waits a frame more, still stood in for.
    EXPECT_EQ(cache.get(*a, 300, 300).w, 300);
    EXPECT_EQ(cache.get(*b, 300, 300).w, 100);
    cache.endFrame();
    EXPECT_EQ(cache.get(*b, 300, 300).w, 300);
    // Back at the old size: the texture kept for it serves at once.
    EXPECT_EQ(cache.get(*a, 100, 100).w, 100);
}

TEST_F(TextureStandInTest, OffScreenEachSizeIsMadeAtOnce) {
    render::TextureCache cache(renderer_);
    const PictureRef a = svgPicture("a");
    EXPECT_EQ(cache.get(*a, 100, 100).w, 100);
    cache.endFrame();
    EXPECT_EQ(cache.get(*a, 300, 300).w, 300);
    EXPECT_EQ(rastersAhead(a), 0u);
}

// A scene that leaves frees its textures at the frame's end, even when the
// next (a loading screen whose pictures are already drawn) uploads nothing.
TEST_F(TextureStandInTest, ThePicturesNobodyHoldsFreeTheirTexturesAtTheFramesEnd) {
    for (const bool window : {true, false}) {
        render::TextureCache cache(renderer_, window);
        const PictureRef kept = svgPicture("kept");
        PictureRef left = svgPicture("left");
        cache.get(*kept, 100, 100);
        cache.get(*left, 200, 100);
        cache.endFrame();
        const std::size_t both = cache.heldBytes();
        EXPECT_EQ(both, std::size_t{100 * 100 * 4 + 200 * 100 * 4}) << window;

        left.reset();
        cache.get(*kept, 100, 100);
        cache.endFrame();
        EXPECT_EQ(cache.heldBytes(), std::size_t{100 * 100 * 4}) << window;
    }
}

}  // namespace
