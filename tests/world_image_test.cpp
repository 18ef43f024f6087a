// An image on an object outside any canvas lies in the world: drawn among
// the sprites by order and revealed by its fill, so a sheet of cloth can
// unroll under the tools that work on it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace fs = std::filesystem;
using namespace frock;

namespace {

TEST(WorldImage, DrawnWithTheSpritesByOrderAndCutByItsFill) {
    const fs::path dir =
        fs::temp_directory_path() / ("frock-world-image-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "solid.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
           "<rect width='100' height='100' fill='#ffffff'/></svg>";
    std::string error;
    const PictureRef solid = loadPicture(dir / "solid.svg", "solid", &error);
    ASSERT_TRUE(solid) << error;

    World world;
    Camera camera;
    camera.setScreen(300, 200);  // a world unit is 31.25 pixels
    Gui gui;
    gui.begin(300, 200);
    // The sheet: 4 x 4 at the centre, the left half revealed.
    Object& sheet = world.create("Sheet");
    sheet.image = std::make_unique<Image>();
    sheet.image->picture = solid;
    sheet.image->size = {4, 4};
    sheet.image->colour = {255, 0, 0, 255};
    sheet.image->method = FillMethod::Horizontal;
    sheet.image->setFill(0.5f);
    sheet.image->order = 1;
    // A tool in front of it and the table behind it.
    Object& tool = world.create("Tool");
    tool.setPosition({-1, 1, 0});
    tool.sprite = std::make_unique<Sprite>();
    tool.sprite->picture = solid;
    tool.sprite->colour = {0, 0, 255, 255};
    tool.sprite->order = 2;
    Object& table = world.create("Table");
    table.sprite = std::make_unique<Sprite>();
    table.sprite->picture = solid;
    table.sprite->size = {9.6f, 6.4f};
    table.sprite->colour = {0, 255, 0, 255};

    auto renderer = Renderer::createOffscreen(300, 200);
    ASSERT_TRUE(renderer);
    renderer->draw(world, camera, gui);
    ASSERT_TRUE(renderer->saveScreenshot(dir / "shot.png"));
    SDL_Surface* loaded = IMG_Load((dir / "shot.png").string().c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto at = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        return Colour{p[0], p[1], p[2], 255};
    };
    EXPECT_EQ(at(119, 131), (Colour{255, 0, 0, 255})) << "the revealed half over the table";
    EXPECT_EQ(at(181, 131), (Colour{0, 255, 0, 255})) << "the hidden half shows the table";
    EXPECT_EQ(at(119, 69), (Colour{0, 0, 255, 255})) << "the tool in front of the sheet";
    SDL_FreeSurface(shot);
    world.clearAll();
    fs::remove_all(dir);
}

}  // namespace
