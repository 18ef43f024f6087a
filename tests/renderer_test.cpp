// The renderer, drawn off-screen and read back through its screenshots:
// where the camera puts sprites, draw order, what is not drawn, mirroring
// and turning, particles, widgets with their fills, buttons and labels, the
// immediate-mode interface, reading pictures and the window's events.
#include "platform/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PipeGuard.h"
#include "TestFolders.h"
#include "platform/engine/Input.h"
#include "platform/render/RenderPicture.h"
#include "platform/render/RenderText.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"

namespace fs = std::filesystem;
using namespace frock;

namespace {

constexpr Colour kRed{255, 0, 0, 255};
constexpr Colour kBlue{0, 0, 255, 255};
constexpr Colour kWhite{255, 255, 255, 255};

// The default size makes a picture one unit square, as 100 SVG pixels count as one unit. Passing
// an empty size gives a root tag without any dimensions, which the loading tests use.
std::string svg(const std::string& body, const std::string& size = "width='100' height='100'") {
    return "<svg xmlns='http://www.w3.org/2000/svg' " + size + ">" + body + "</svg>";
}
// White, so that tinting it yields the tint itself: a sprite coloured kRed with this picture shows
// as pure red.
const std::string kSolid = svg("<rect width='100' height='100' fill='#ffffff'/>");
// Red on the left, blue on the right: shows which way it is drawn.
const std::string kHalves =
    svg("<rect width='50' height='100' fill='#ff0000'/><rect x='50' width='50' height='100' "
        "fill='#0000ff'/>");

// Lets a unique_ptr free a surface through SDL. unique_ptr does not call it for a null pointer, so
// a failed load needs no special handling.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A screenshot read back, pixels from the top-left corner.
struct Shot {
    Surface surface;
    // Needs a surface in RGBA32, where the four bytes of a pixel lie in the order r, g, b, a on
    // any machine. Rows are stepped by pitch and not by width times four, since SDL may pad them.
    // The coordinates must lie inside the surface, as nothing here checks them.
    Colour at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// Alpha is left out because looks does not compare it either.
std::string show(Colour c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

::testing::AssertionResult looks(const Shot& shot, int x, int y, Colour want, int tolerance = 12) {
    // Compares the three colour channels one by one, so a pixel passes if none is off by more than
    // the tolerance. That absorbs rounding and resampling; tests that check exact blending pass a
    // smaller value.
    const Colour c = shot.at(x, y);
    if (std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
        std::abs(c.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << show(c) << ", not " << show(want);
}

// A scratch folder for pictures and screenshots, and a 300 x 200 view.
class RendererTest : public ::testing::Test {
  protected:
    // The process id keeps test processes running side by side apart, and the counter keeps the
    // fixtures of one process apart. The camera and the interface are given the same 300 x 200 as
    // the renderer, because the pixel positions in the tests follow from that size. It is already
    // three by two, so the view fills it.
    RendererTest() {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("frock-render-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(dir_);
        renderer_ = Renderer::createOffscreen(300, 200);
        camera_.setScreen(300, 200);
        gui_.begin(300, 200);
    }
    // The error_code form is used so that a failed removal does not throw out of a destructor.
    ~RendererTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Binary mode keeps the bytes as given, which matters for the PNG and noise files. An existing
    // file of that name is replaced, and subfolders in the name must exist already.
    fs::path write(const std::string& file, const std::string& bytes) {
        const fs::path p = dir_ / file;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // Goes through a real file, so pictures in these tests take the same loading path as any
    // other. A failure is recorded but does not stop the test, which then goes on with a null
    // picture.
    PictureRef picture(const std::string& name, const std::string& text) {
        std::string error;
        PictureRef p = loadPicture(write(name + ".svg", text), name, &error);
        EXPECT_TRUE(p) << error;
        return p;
    }
    // Adds an object with a sprite to the world. Without art it gets the white square, so the
    // colour passed is the colour seen. Position, rotation and parent are left for the caller to
    // set on the returned object.
    Object& sprite(const std::string& name, Colour colour, Vec2 size = {1, 1}, int order = 0,
                   const PictureRef& art = nullptr) {
        Object& o = world_.create(name);
        o.sprite = std::make_unique<Sprite>();
        o.sprite->picture = art ? art : picture("solid", kSolid);
        o.sprite->colour = colour;
        o.sprite->size = size;
        o.sprite->order = order;
        return o;
    }
    Object& canvas() {
        Object& c = world_.create("Canvas");
        c.canvas = std::make_unique<Canvas>();
        return c;
    }
    // The parent may be the canvas itself or another widget; the button test hangs an image under
    // a button this way.
    Object& image(Object& parent, Vec2 size, Colour colour, const PictureRef& art = nullptr) {
        Object& o = world_.create("Image");
        o.setParent(&parent);
        o.image = std::make_unique<Image>();
        o.image->picture = art ? art : picture("solid", kSolid);
        o.image->size = size;
        o.image->colour = colour;
        return o;
    }
    // Draws the current world and interface, saves the view as a PNG and loads that back, so each
    // pixel check also passes through the screenshot code. The conversion to RGBA32 is needed
    // because the loader may return another layout, while Shot::at reads four bytes a pixel.
    // Repeated calls overwrite the same file, but the returned Shot holds its own pixels.
    Shot draw() {
        renderer_->draw(world_, camera_, gui_);
        const fs::path file = dir_ / "shot.png";
        EXPECT_TRUE(renderer_->saveScreenshot(file));
        Surface loaded(IMG_Load(file.string().c_str()));
        EXPECT_TRUE(loaded) << IMG_GetError();
        return {Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0))};
    }
    Colour background() const { return camera_.background; }

    fs::path dir_;
    std::unique_ptr<Renderer> renderer_;
    World world_;
    Camera camera_;
    Gui gui_;
};

// At 300 x 200 and camera size 3.2 a world unit is 31.25 pixels.
struct PlaceCase {
    const char* what;
    float cameraSize;
    Vec3 cameraAt, spriteAt;
    // Pixels that must show the sprite, and pixels just outside it that must show the background.
    std::vector<std::pair<int, int>> covered, clear;
};

// The camera size is half the view's height in units: 200 / (2 * 3.2) = 31.25 pixels a unit. A
// unit square at the centre then covers 134.4 to 165.6 across and 84.4 to 115.6 down, so 136 and
// 164 are inside while 131 and 169 are outside. At (2, 1) its centre is 150 + 62.5 = 212.5 across
// and 100 - 31.25 = 68.75 down.
TEST_F(RendererTest, SpritesLandWhereTheCameraLooks) {
    const PlaceCase cases[] = {
        {"unit square at the centre",
         3.2f,
         {0, 0, -10},
         {0, 0, 0},
         {{150, 100}, {136, 86}, {164, 114}},
         {{0, 0}, {299, 199}, {131, 100}, {169, 100}, {150, 81}, {150, 119}}},
        {"up is up: (2, 1) is right of and above the centre",
         3.2f,
         {0, 0, -10},
         {2, 1, 0},
         {{212, 68}, {199, 56}, {226, 82}},
         {{150, 100}, {212, 90}, {212, 132}, {192, 68}}},
        {"a smaller camera zooms in",
         1.6f,
         {0, 0, -10},
         {0, 0, 0},
         {{122, 100}, {178, 100}, {150, 72}},
         {{115, 100}, {185, 100}, {150, 65}}},
        {"the camera's position moves the view",
         3.2f,
         {1, 0, -10},
         {1, 0, 0},
         {{150, 100}},
         {{190, 100}, {110, 100}}},
    };
    // In the last case the camera and the sprite move together, so the sprite stays at the centre.
    // Were the camera's position ignored, the sprite would cover 190; were it applied the wrong
    // way round to a sprite at the origin's place, the view would not show it centred either.
    for (const PlaceCase& c : cases) {
        world_.clearAll();
        camera_.size = c.cameraSize;
        camera_.position = c.cameraAt;
        sprite("square", kRed).setPosition(c.spriteAt);
        const Shot shot = draw();
        for (auto [x, y] : c.covered) EXPECT_TRUE(looks(shot, x, y, kRed)) << c.what;
        for (auto [x, y] : c.clear) EXPECT_TRUE(looks(shot, x, y, background())) << c.what;
    }
}

TEST_F(RendererTest, HigherOrderIsInFrontAndTiesGoToTheLaterObject) {
    struct Case {
        int first, second;
        Colour front;
    };
    // Numbers are the order of the red and the blue sprite. Equal orders go to blue, which is made
    // later; the negative pair shows that orders are compared by value, -1 being above -3.
    const Case cases[] = {{0, 0, kBlue}, {2, 1, kRed}, {1, 2, kBlue}, {-1, -3, kRed}};
    for (const Case& c : cases) {
        world_.clearAll();
        // Red covers 118.75 to 181.25 across and blue 150 to 181.25, so pixel 160 lies in both and
        // shows the front one, while 125 lies in red alone.
        sprite("first", kRed, {2, 2}, c.first);
        sprite("second", kBlue, {1, 1}, c.second).setPosition({0.5f, 0, 0});
        const Shot shot = draw();
        EXPECT_TRUE(looks(shot, 160, 100, c.front)) << c.first << " vs " << c.second;
        EXPECT_TRUE(looks(shot, 125, 100, kRed)) << "the first shows where the second is not";
    }
}

TEST_F(RendererTest, WhatIsHiddenOrClearIsNotDrawn) {
    struct Case {
        const char* what;
        // Plain function pointers suffice as the lambdas capture nothing. The world is passed in
        // for the cases that need a parent.
        void (*hide)(Object& o, World& w);
    };
    // Alpha is an int and can run below zero. Narrowed to a byte without clamping, -30 would
    // become 226 and the sprite would be nearly opaque, which is why that case stands beside plain
    // zero.
    const Case cases[] = {
        {"alpha 0", [](Object& o, World&) { o.sprite->colour.a = 0; }},
        {"alpha below 0 from a fade", [](Object& o, World&) { o.sprite->colour.a = -30; }},
        {"hidden", [](Object& o, World&) { o.setActive(false); }},
        {"under a hidden parent",
         [](Object& o, World& w) {
             Object& p = w.create("parent");
             o.setParent(&p);
             p.setActive(false);
         }},
        {"removed", [](Object& o, World&) { o.remove(); }},
        {"no picture", [](Object& o, World&) { o.sprite->picture = nullptr; }},
        {"scaled to nothing",
         [](Object& o, World&) {
             // Zero along one axis is enough to leave no area to draw, even with the other axis at
             // full scale.
             o.setLocalScale({0, 1});
         }},
        {"a sprite laid out in a canvas",
         [](Object& o, World& w) {
             // Below a canvas, layout is in canvas units and widgets are drawn from Image and
             // Text. A Sprite there must not show up in the world pass.
             Object& c = w.create("canvas");
             c.canvas = std::make_unique<Canvas>();
             o.setParent(&c);
         }},
    };
    for (const Case& c : cases) {
        world_.clearAll();
        // Two units cover the centre of the view with room to spare, so a single probe at (150,
        // 100) shows red if the sprite is drawn at all.
        Object& o = sprite("square", kRed, {2, 2});
        c.hide(o, world_);
        const Shot shot = draw();
        EXPECT_TRUE(looks(shot, 150, 100, background())) << c.what;
    }
}

TEST_F(RendererTest, MirroringFlipsAndRotationTurnsCounterClockwise) {
    struct Case {
        const char* what;
        void (*pose)(Object& o, World& w);
        // Expected colours at four points around the centre. A lying picture reaches the left and
        // right points, a standing one the top and bottom points.
        Colour left, right, top, bottom;
    };
    const Colour bg = background();
    // The picture is red on the left and blue on the right. After a counter-clockwise quarter turn
    // the left end points down, so blue is on top and red at the bottom; the opposite turn swaps
    // them.
    const Case cases[] = {
        {"as drawn", [](Object&, World&) {}, kRed, kBlue, bg, bg},
        {"negative x scale",
         [](Object& o, World&) {
             o.setLocalScale({-1, 1});
         },
         kBlue, kRed, bg, bg},
        {"mirrored", [](Object& o, World&) { o.setMirrored(true); }, kBlue, kRed, bg, bg},
        {"under a mirrored parent",
         [](Object& o, World& w) {
             // The parent is mirrored after the child is attached and stays at the origin, so the
             // child flips in place without moving.
             Object& p = w.create("parent");
             o.setParent(&p);
             p.setMirrored(true);
         },
         kBlue, kRed, bg, bg},
        {"a quarter turn: the left goes down", [](Object& o, World&) { o.setRotation(90); }, bg, bg,
         kBlue, kRed},
        {"a quarter turn back: the left goes up", [](Object& o, World&) { o.setRotation(-90); }, bg,
         bg, kRed, kBlue},
    };
    for (const Case& c : cases) {
        world_.clearAll();
        // Two units wide and a quarter high, so a turn shows as well as a flip.
        Object& o = sprite("halves", kWhite, {2, 0.5f}, 0, picture("halves", kHalves));
        c.pose(o, world_);
        const Shot shot = draw();
        // Lying, the strip covers 118.75 to 181.25 across and about 92 to 108 down, so the probes
        // at 75 and 125 down see background. Turned, those figures swap around the centre and the
        // side probes are the clear ones.
        EXPECT_TRUE(looks(shot, 125, 100, c.left)) << c.what << ": left";
        EXPECT_TRUE(looks(shot, 175, 100, c.right)) << c.what << ": right";
        EXPECT_TRUE(looks(shot, 150, 75, c.top)) << c.what << ": top";
        EXPECT_TRUE(looks(shot, 150, 125, c.bottom)) << c.what << ": bottom";
    }
}

// SDL's software rasteriser overflows on a textured triangle of this size:
// drawn whole, these segfault (the play button on a 7680 x 4320 screen).
TEST_F(RendererTest, ATurnedPictureTooLargeForOneTriangleIsDrawnWhole) {
    // A renderer of its own, as the fixture's 300 x 200 view is too small to show sprites around a
    // thousand pixels a side. The camera must be told the new size as well.
    auto big = Renderer::createOffscreen(1500, 1000);
    ASSERT_TRUE(big);
    camera_.setScreen(1500, 1000);
    camera_.size = 5;  // 100 pixels a unit
    const PictureRef halves = picture("halves", kHalves);
    struct Case {
        float degrees;
        float size;  // units a side
    };
    // A slight tilt, the diagonal and a nearly upside-down turn. In the last, the red half ends up
    // on the right, which the probe positions follow through the signs of cosine and sine.
    const Case cases[] = {{10, 10.8f}, {45, 9}, {-170, 9.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        world_.clearAll();
        sprite("button", kWhite, {c.size, c.size}, 0, halves).setRotation(c.degrees);
        big->draw(world_, camera_, gui_);
        const fs::path file = dir_ / "big.png";
        ASSERT_TRUE(big->saveScreenshot(file));
        Surface loaded(IMG_Load(file.string().c_str()));
        ASSERT_TRUE(loaded);
        const Shot shot{Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0))};
        // A quarter of the side from the centre along the picture's own x
        // (counter-clockwise, y up) either way, and past its right edge.
        const float r = c.degrees * 3.14159265f / 180, quarter = c.size * 25;
        const auto px = [](float v) { return static_cast<int>(std::lround(v)); };
        // A quarter of the side is size * 100 / 4 pixels. For 10 degrees and 10.8 units that is
        // 270, giving dx = 266 and dy = -47: red is probed at (484, 547) and blue at (1016, 453).
        // The sine is negated because pixel rows count downwards.
        const int dx = px(std::cos(r) * quarter), dy = px(-std::sin(r) * quarter);
        EXPECT_TRUE(looks(shot, 750 - dx, 500 - dy, kRed)) << "left half";
        EXPECT_TRUE(looks(shot, 750 + dx, 500 + dy, kBlue)) << "right half";
        // Twelve fifths of a quarter is 0.6 of the side, just past the edge at 0.5. For the first
        // case that is 638 pixels across and 112 up from the centre.
        EXPECT_TRUE(looks(shot, 750 + dx * 12 / 5, 500 + dy * 12 / 5, background())) << "outside";
        EXPECT_TRUE(looks(shot, 5, 5, background())) << "corner of the view";
    }
}

// A window showing a view larger than the software renderer draws in time
// gets it drawn at the bound and enlarged: the picture lands where it would
// have, a change made later shows, and the pointer still arrives in the
// drawn view's pixels.
TEST_F(RendererTest, AWindowBeyondTheNativeBoundShowsTheViewEnlarged) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // 3000 x 1600 holds a 2400 x 1600 view with 300-pixel bars on each side.
    std::unique_ptr<Renderer> window = Renderer::createWindow("test", 3000, 1600);
    // Without the dummy driver no window can be made, which says nothing about the renderer, so
    // the test is skipped and not failed.
    if (!window) GTEST_SKIP() << "no dummy video driver";
    Input input;
    // Takes the events that making the window has queued, so that later polls see just what the
    // test pushes.
    window->pollEvents(input);
    // The 2400 x 1600 view is drawn at 1620 x 1080, a factor of 0.675. The reported size is that
    // of the drawn view, and camera and pointer work in its pixels.
    ASSERT_EQ(window->viewWidth(), 1620);
    ASSERT_EQ(window->viewHeight(), 1080);
    // The SDL window is looked up by its number. SDL counts windows from 1, so this relies on no
    // other window having been made since SDL's video started.
    SDL_Window* sdl = SDL_GetWindowFromID(1);
    ASSERT_NE(sdl, nullptr);

    camera_.setScreen(1620, 1080);
    // The view is then 16.2 by 10.8 units, the exact size of the red and blue sprite below, which
    // therefore fills it to the corners.
    camera_.size = 5.4f;  // 100 drawn pixels a unit
    sprite("halves", kWhite, {16.2f, 10.8f}, 0, picture("halves", kHalves));
    Object& square = sprite("square", kBlue, {1, 1}, 1);
    square.setActive(false);
    // Reads the window's own surface and not a screenshot, since the enlargement under test is
    // what reaches the window. The surface belongs to the window and must not be freed here, so
    // the Shot gets a converted copy, which also keeps the first frame apart from the second.
    const auto shown = [&] {
        window->draw(world_, camera_, gui_);
        window->present();
        SDL_Surface* s = SDL_GetWindowSurface(sdl);
        EXPECT_NE(s, nullptr);
        Surface copy(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
        return Shot{std::move(copy)};
    };
    const Colour bars{38, 30, 44, 255};
    // The enlarged view covers 300 to 2700 across, so its middle is at 1500. The probes at 1480
    // and 1520 stand either side of the colour change, and the corner probes lie two or three
    // pixels inside the view.
    Shot first = shown();
    EXPECT_TRUE(looks(first, 150, 800, bars)) << "left bar";
    EXPECT_TRUE(looks(first, 2850, 800, bars)) << "right bar";
    EXPECT_TRUE(looks(first, 302, 2, kRed)) << "the view's top-left corner";
    EXPECT_TRUE(looks(first, 1480, 800, kRed)) << "left of the middle";
    EXPECT_TRUE(looks(first, 1520, 800, kBlue)) << "right of the middle";
    EXPECT_TRUE(looks(first, 2697, 1597, kBlue)) << "the view's bottom-right corner";

    // A blue square a unit across, left of the middle: 148 shown pixels.
    square.setActive(true);
    // Four units left of the middle is drawn pixel 810 - 400 = 410, shown at 300 + 410 / 0.675 =
    // 907. The square then covers about 833 to 981, so 900 is inside it and 820 is beside it.
    square.setPosition({-4, 0, 0});
    Shot second = shown();
    EXPECT_TRUE(looks(second, 900, 800, kBlue)) << "the square";
    EXPECT_TRUE(looks(second, 900 - 80, 800, kRed)) << "beside the square";
    EXPECT_TRUE(looks(second, 2100, 800, kBlue)) << "what did not change";
    EXPECT_TRUE(looks(second, 150, 800, bars));

    // The event carries window pixels. Half a pixel is added to aim at the pixel's centre, the
    // left bar is taken off and the rest scaled: (1919.5 - 300) * 0.675 = 1093.16 across. Down
    // 399.5 becomes 1080 - 269.66 = 810.34, as y counts up from the bottom.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 1919;
    e.button.y = 399;
    SDL_PushEvent(&e);
    window->pollEvents(input);
    std::vector<Input::Event> got;
    input.takeEvents(got);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].screen.x, (1919.5f - 300) * 0.675f, 0.01f);
    EXPECT_NEAR(got[0].screen.y, 1080 - 399.5f * 0.675f, 0.01f);
}

// A white picture tinted red at alpha 128 lets about half the background through, so red lands
// midway between 255 and the background while green and blue fall to half of theirs. The margin of
// 6 covers rounding.
TEST_F(RendererTest, SpriteColourTintsThePicture) {
    sprite("half", Colour{255, 0, 0, 128}, {2, 2});
    const Shot shot = draw();
    const Colour bg = background();
    const Colour c = shot.at(150, 100);
    EXPECT_NEAR(c.r, (255 + bg.r) / 2, 6);
    EXPECT_NEAR(c.g, bg.g / 2, 6);
    EXPECT_NEAR(c.b, bg.b / 2, 6);
}

// The particle is one unit across at (1, 0), so it covers about 165.6 to 196.9. The blue sprite
// reaches from 103 to 196.9, which puts the probes at 181 and 194 over both and leaves 150 to the
// sprite alone.
TEST_F(RendererTest, ParticlesFadeAndShrinkAtTheEndAndGoInOrderWithSprites) {
    Object& under = sprite("under", kBlue, {3, 3}, 0);
    Object& fx = world_.create("fx");
    fx.particles = std::make_unique<ParticleEffect>();
    fx.particles->picture = picture("solid", kSolid);
    fx.particles->colour = kRed;
    fx.particles->size = 1;
    fx.particles->order = 5;
    Particle p;
    p.position = {1, 0};
    p.life = 1;
    // Placed in the live list by hand, so no emitter or clock is involved: the age changes just
    // where the test sets it.
    fx.particles->live.push_back(p);
    // Young: whole, opaque, over the sprite it is ordered above.
    Shot shot = draw();
    EXPECT_TRUE(looks(shot, 181, 100, kRed));
    EXPECT_TRUE(looks(shot, 194, 100, kRed));
    EXPECT_TRUE(looks(shot, 150, 100, kBlue)) << "the sprite shows outside the particle";

    // Nine tenths through a life of 1. Exact values are not pinned down here: the centre must show
    // a mix of both colours, and the outer probe at 194 must be uncovered because the particle has
    // shrunk.
    fx.particles->live[0].age = 0.9f;
    shot = draw();
    const Colour faded = shot.at(181, 100);
    EXPECT_GT(faded.r, 20) << "still there";
    EXPECT_GT(faded.b, 60) << "but faded, the sprite showing through: " << show(faded);
    EXPECT_TRUE(looks(shot, 194, 100, kBlue)) << "and smaller";

    fx.particles->order = -1;
    fx.particles->live[0].age = 0;
    shot = draw();
    EXPECT_TRUE(looks(shot, 181, 100, kBlue)) << "ordered under the sprite";
    // Hiding the sprite shows that the particle was still being drawn beneath it and had not
    // merely been dropped for its negative order.
    under.setActive(false);
    shot = draw();
    EXPECT_TRUE(looks(shot, 181, 100, kRed));
}

// A 4 x 4 canvas-unit image at the centre covers pixels 87.5 to 212.5 across
// and 37.5 to 162.5 down; its quarters are probed in their middles.
TEST_F(RendererTest, ImageFillRevealsThePartItsMethodSays) {
    struct Case {
        FillMethod method;
        float fill;
        // Which quarters of the image must show; a fill of a half or a quarter turn lines up
        // exactly with their borders.
        bool topLeft, topRight, bottomLeft, bottomRight;
    };
    // Horizontal fills from the left and Vertical from the bottom, with HorizontalRight and
    // VerticalTop as their opposites. Radial starts at the top and runs clockwise, so the quarters
    // come in the order top right, bottom right, bottom left, top left. With None the fill value
    // is ignored, even at 0.
    const Case cases[] = {
        {FillMethod::None, 0.5f, true, true, true, true},
        {FillMethod::None, 0.0f, true, true, true, true},
        {FillMethod::Horizontal, 0.5f, true, false, true, false},
        {FillMethod::Horizontal, 0.0f, false, false, false, false},
        {FillMethod::Horizontal, 1.0f, true, true, true, true},
        {FillMethod::HorizontalRight, 0.5f, false, true, false, true},
        {FillMethod::Vertical, 0.5f, false, false, true, true},
        {FillMethod::VerticalTop, 0.5f, true, true, false, false},
        {FillMethod::Radial, 0.25f, false, true, false, false},
        {FillMethod::Radial, 0.5f, false, true, false, true},
        {FillMethod::Radial, 0.75f, false, true, true, true},
        {FillMethod::Radial, 1.0f, true, true, true, true},
    };
    for (const Case& c : cases) {
        world_.clearAll();
        Object& im = image(canvas(), {4, 4}, kRed);
        im.image->method = c.method;
        im.image->setFill(c.fill);
        const Shot shot = draw();
        const auto expect = [&](bool covered, int x, int y, const char* where) {
            EXPECT_TRUE(looks(shot, x, y, covered ? kRed : background()))
                << "method " << static_cast<int>(c.method) << " fill " << c.fill << ": " << where;
        };
        // Quarters are 62.5 pixels wide, so their middles lie at 87.5 + 31.25 = 118.75 and 181.25
        // across, and at 68.75 and 131.25 down.
        expect(c.topLeft, 119, 69, "top left");
        expect(c.topRight, 181, 69, "top right");
        expect(c.bottomLeft, 119, 131, "bottom left");
        expect(c.bottomRight, 181, 131, "bottom right");
    }
}

TEST_F(RendererTest, WidgetsFollowTheCanvasScaleAndTheirOrderAfterTheWorld) {
    // This sprite is 300 x 200 pixels and so covers the whole view. Its order of 1000 would hide
    // the widget if widgets were sorted together with the world.
    sprite("world", kBlue, {9.6f, 6.4f}, 1000);
    Object& c = canvas();
    c.canvas->scaleFactor = 0.5f;
    Object& im = image(c, {4, 4}, kRed);
    im.setLocalPosition({4, 0, 0});
    const Shot shot = draw();
    // Centre at 150 + 4 * 15.625 = 212.5, half-width 2 * 15.625.
    EXPECT_TRUE(looks(shot, 212, 100, kRed)) << "widgets draw after any world order";
    // At half scale the image covers 181.25 to 243.75 across, so 238 is inside, and 248 and 178
    // are just beyond its two edges. Had the scale been applied to its size but not its position,
    // it would be centred at 275.
    EXPECT_TRUE(looks(shot, 238, 100, kRed));
    EXPECT_TRUE(looks(shot, 248, 100, kBlue));
    EXPECT_TRUE(looks(shot, 178, 100, kBlue));
}

TEST_F(RendererTest, ButtonsGreyOutWhenOffAndShrinkWhenPressed) {
    const Colour bg = background();
    // A button that is off is expected to look like grey 140 laid at 70 percent over the
    // background: 98 from the grey plus 0.3 of the background's channel. The result is cut to an
    // int, well within the tolerance of 8 used below.
    const auto blend = [&](int v, int b) { return static_cast<int>(0.7f * v + 0.3f * b); };
    const Colour grey{blend(140, bg.r), blend(140, bg.g), blend(140, bg.b), 255};
    struct Case {
        bool interactable;
        float squash;
        bool childLabel;
        Colour centre;
        bool edgeCovered;
    };
    // The last two cases put the button on a tiny clear image and the visible picture on its
    // child, since greying and shrinking must reach what hangs below the button as well.
    const Case cases[] = {
        {true, 0, false, kWhite, true},     {false, 0, false, grey, true},
        {true, 0.1f, false, kWhite, false}, {false, 0, true, grey, true},
        {true, 0.1f, true, kWhite, false},
    };
    for (const Case& c : cases) {
        world_.clearAll();
        // Fully transparent, so whatever is seen in these cases comes from the child, and the
        // 0.1-unit size cannot cover the edge probe.
        Object& holder = c.childLabel ? image(canvas(), {0.1f, 0.1f}, Colour{0, 0, 0, 0})
                                      : image(canvas(), {4, 4}, kWhite);
        holder.button = std::make_unique<Button>();
        holder.button->interactable = c.interactable;
        holder.button->squash = c.squash;
        if (c.childLabel) image(holder, {4, 4}, kWhite);
        const Shot shot = draw();
        EXPECT_TRUE(looks(shot, 150, 100, c.centre, 8))
            << "interactable " << c.interactable << " squash " << c.squash;
        // 4 units are 125 pixels; squashed, 112.5: the edge between moves in.
        EXPECT_TRUE(looks(shot, 91, 100, c.edgeCovered ? c.centre : bg, 8))
            << "interactable " << c.interactable << " squash " << c.squash;
    }
}

// The inked extent of red pixels.
struct Ink {
    // Starts inside out, so the first matching pixel sets all four sides. With no match right
    // stays at -1, which is what any tests. The sides are inclusive pixel positions.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool any() const { return right >= 0; }
};
Ink inkOf(const Shot& shot, Colour ink) {
    Ink box;
    for (int y = 0; y < shot.surface->h; ++y)
        for (int x = 0; x < shot.surface->w; ++x) {
            const Colour c = shot.at(x, y);
            // The three differences are added up, and a pixel may be off by 120 in total. Letter
            // edges are smoothed against the background, so an exact match would shave the box on
            // each side.
            if (std::abs(c.r - ink.r) + std::abs(c.g - ink.g) + std::abs(c.b - ink.b) > 120)
                continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

// A box 8 canvas units wide spans pixels 25 to 275; letters a unit high are
// 31.25 pixels, capitals about two thirds of that.
TEST_F(RendererTest, LabelsSitInTheirBoxByAlignmentAtTheirLetterHeight) {
    struct Case {
        Align align;
        int left, right;  // where the ink must start or end, -1 for free
    };
    const Case cases[] = {{Align::Left, 25, -1}, {Align::Right, -1, 275}, {Align::Centre, -1, -1}};
    // Left and right alignment are checked at one edge each, centring by the middle of the ink. A
    // fresh world per case keeps the previous label from adding its own ink to the box.
    for (const Case& c : cases) {
        world_.clearAll();
        Object& label = world_.create("label");
        label.setParent(&canvas());
        label.text = std::make_unique<Text>();
        label.text->text = "HEM";
        label.text->size = 1;
        label.text->box = {8, 2};
        label.text->align = c.align;
        label.text->colour = kRed;
        const Ink ink = inkOf(draw(), kRed);
        ASSERT_TRUE(ink.any());
        // Both ends are inclusive, hence the 1. Two thirds of 31.25 is about 21 pixels; the range
        // of 17 to 27 leaves room for the proportions of the font in use.
        const int height = ink.bottom - ink.top + 1;
        EXPECT_GE(height, 17);
        EXPECT_LE(height, 27);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 100, 8) << "centred in the box's height";
        if (c.left >= 0) {
            // Letters usually keep a little blank space at their sides, so ink need not begin at
            // the box's very edge.
            EXPECT_NEAR(ink.left, c.left, 6);
        }
        if (c.right >= 0) {
            EXPECT_NEAR(ink.right, c.right, 6);
        }
        if (c.align == Align::Centre) {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, 150, 3);
        }
    }
}

TEST_F(RendererTest, ALabelShowsItsNewWordsAndColourAtOnce) {
    Object& label = world_.create("label");
    label.setParent(&canvas());
    label.text = std::make_unique<Text>();
    label.text->text = "I";
    label.text->size = 1;
    label.text->colour = kRed;
    // The first draw gives the renderer the chance to keep an image of the label. The draws after
    // it change one property at a time on the same object, so anything kept under too few
    // properties would show up as stale.
    const Ink narrow = inkOf(draw(), kRed);
    label.text->text = "WWW";
    const Ink wide = inkOf(draw(), kRed);
    ASSERT_TRUE(narrow.any() && wide.any());
    // Three wide letters against one narrow one: a stretched or stale image of the first word
    // could not give this extent.
    EXPECT_GT(wide.right - wide.left, 3 * (narrow.right - narrow.left));
    label.text->colour = kBlue;
    const Shot blue = draw();
    EXPECT_FALSE(inkOf(blue, kRed).any());
    const Ink recoloured = inkOf(blue, kBlue);
    // A change of colour alone must not move or resize the words, so the ink's ends have to match
    // exactly.
    EXPECT_EQ(recoloured.left, wide.left);
    EXPECT_EQ(recoloured.right, wide.right);
    // Empty text must leave no ink behind, neither a stale image of the last words nor a failure
    // to draw.
    label.text->text = "";
    EXPECT_FALSE(inkOf(draw(), kBlue).any());
}

TEST_F(RendererTest, InterfaceCommandsDrawFromTheTopLeftWithLowerDepthInFront) {
    struct Case {
        int first, second;
        Colour front;
    };
    const PictureRef art = picture("solid", kSolid);
    // The lower depth is in front, the reverse of sprite orders. On equal depths the later command
    // wins, as the later object does among sprites.
    const Case cases[] = {{1, 0, kBlue}, {0, 1, kRed}, {0, 0, kBlue}, {-5, 5, kRed}};
    for (const Case& c : cases) {
        // Starts a fresh list of commands; without it the previous case's rectangles would still
        // be drawn.
        gui_.begin(300, 200);
        gui_.setColour(kRed);
        gui_.setDepth(c.first);
        gui_.drawTexture(0, 0, 60, 40, art);
        gui_.setColour(kBlue);
        gui_.setDepth(c.second);
        gui_.drawTexture(30, 20, 60, 40, art);
        const Shot shot = draw();
        // The rectangles overlap from 30 to 60 across and from 20 to 40 down, so (45, 30) shows
        // the front one, while (5, 5) and (85, 55) each lie in one rectangle alone.
        EXPECT_TRUE(looks(shot, 45, 30, c.front)) << c.first << " vs " << c.second;
        EXPECT_TRUE(looks(shot, 5, 5, kRed));
        EXPECT_TRUE(looks(shot, 85, 55, kBlue));
        // Near the bottom left, where the red rectangle would lie if y counted upwards as it does
        // for the world and the pointer.
        EXPECT_TRUE(looks(shot, 5, 195, background())) << "the top-left is the origin";
    }
    gui_.begin(300, 200);
    gui_.setColour(Colour{255, 0, 0, 0});
    gui_.drawTexture(0, 0, 300, 200, art);
    EXPECT_TRUE(looks(draw(), 150, 100, background())) << "a clear tint draws nothing";
}

// A picture of one colour (a fader, a popup's backdrop) is laid as a plain
// rectangle: at any opacity it must look as the picture would, over what is
// under it and only over its own rectangle, turned or not.
TEST_F(RendererTest, AOneColourLayerBlendsOverWhatIsUnderItAsAPictureWould) {
    // The same colour as the fill #4a2c4f of the picture below; the two must be changed together.
    const Colour plum{74, 44, 79, 255};
    const PictureRef layer =
        picture("plum", svg("<rect width='100' height='100' fill='#4a2c4f'/>"));
    sprite("halves", kWhite, {9.6f, 6.4f}, 0, picture("halves", kHalves));
    const auto mix = [](Colour over, Colour under, int a) {
        // Ordinary blending over an opaque pixel, worked out in ints. Plum at 150 over red gives
        // (74 * 150 + 255 * 105) / 255 = 148 for the red channel, 25 for green and 46 for blue.
        const auto ch = [a](int o, int u) { return (o * a + u * (255 - a)) / 255; };
        return Colour{ch(over.r, under.r), ch(over.g, under.g), ch(over.b, under.b), 255};
    };
    // The two ends and their nearest neighbours are here because fully clear and fully opaque
    // invite shortcuts. At 1 and 254 the blend must still come out right.
    for (int a : {0, 1, 150, 254, 255}) {
        SCOPED_TRACE(a);
        gui_.begin(300, 200);
        gui_.setColour(Colour{255, 255, 255, a});
        // Covers the whole view, so the corner probes at (0, 0) and (299, 199) would reveal a row
        // or column left out at an edge.
        gui_.drawTexture(0, 0, 300, 200, layer);
        const Shot shot = draw();
        EXPECT_TRUE(looks(shot, 20, 100, mix(plum, kRed, a), 3));
        EXPECT_TRUE(looks(shot, 280, 100, mix(plum, kBlue, a), 3));
        EXPECT_TRUE(looks(shot, 0, 0, mix(plum, kRed, a), 3)) << "corners are covered";
        EXPECT_TRUE(looks(shot, 299, 199, mix(plum, kBlue, a), 3));
    }
    // Part of the view, tinted: the layer keeps to its rectangle.
    gui_.begin(300, 200);
    gui_.setColour(Colour{255, 0, 0, 128});
    gui_.drawTexture(100, 50, 100, 100, layer);
    Shot shot = draw();
    // The tint multiplies the picture's colour channel by channel: plum (74, 44, 79) times red
    // leaves (74, 0, 0), which is then blended at 128.
    const Colour tinted{74, 0, 0, 255};
    EXPECT_TRUE(looks(shot, 101, 51, mix(tinted, kRed, 128), 3));
    EXPECT_TRUE(looks(shot, 198, 148, mix(tinted, kBlue, 128), 3));
    // The layer covers 100 to 200 across and 50 to 150 down. These four probes lie one or two
    // pixels outside each of its sides and must show the picture underneath untouched.
    EXPECT_TRUE(looks(shot, 98, 100, kRed, 3));
    EXPECT_TRUE(looks(shot, 201, 100, kBlue, 3));
    EXPECT_TRUE(looks(shot, 150, 48, kBlue, 3));
    EXPECT_TRUE(looks(shot, 150, 152, kBlue, 3));
    // Narrower than the four pixels blended at a time, or with some left
    // over: each pixel of the layer is covered to its last, none beside it.
    for (int w : {1, 3, 5, 6, 9}) {
        // Five and nine leave one pixel over after groups of four, six leaves two, and one and
        // three never fill a group. The layer starts at 161, right of the colour change at 150, so
        // it lies on blue throughout.
        SCOPED_TRACE(w);
        gui_.begin(300, 200);
        gui_.setColour(Colour{255, 255, 255, 200});
        gui_.drawTexture(161, 60, static_cast<float>(w), 20, layer);
        shot = draw();
        EXPECT_TRUE(looks(shot, 161, 70, mix(plum, kBlue, 200), 3));
        // The last covered column and the last covered row, since rows 60 to 79 are the layer's.
        // The neighbours at 160 and 161 + w must still be plain blue.
        EXPECT_TRUE(looks(shot, 161 + w - 1, 79, mix(plum, kBlue, 200), 3));
        EXPECT_TRUE(looks(shot, 160, 70, kBlue, 3));
        EXPECT_TRUE(looks(shot, 161 + w, 70, kBlue, 3));
    }
    // Turned a quarter, a wide layer stands tall.
    gui_.begin(300, 200);
    // Four units by one is 125 by 31.25 pixels. Standing, it covers about 134 to 166 across and
    // 37.5 to 162.5 down, so (150, 40) is covered. Lying, it would miss that point and cover (100,
    // 100) instead.
    Object& turned = sprite("turned", Colour{255, 255, 255, 150}, {4, 1}, 5, layer);
    turned.setRotation(90);
    shot = draw();
    EXPECT_TRUE(looks(shot, 150, 40, mix(plum, kBlue, 150), 4)) << "covered above the centre";
    EXPECT_TRUE(looks(shot, 100, 100, kRed, 3)) << "clear beside it";
}

TEST_F(RendererTest, OverlayDrawsOverEverythingInViewPixels) {
    sprite("world", kBlue, {9.6f, 6.4f});
    const PictureRef art = picture("solid", kSolid);
    // The fixture's draw takes no overlay, so this test saves and reads back the screenshot
    // itself. The callback works in view pixels from the top left, independent of camera and
    // canvas: the green picture covers 100 to 150 both ways.
    renderer_->draw(world_, camera_, gui_, [&](Renderer& r) {
        r.fillRect(0, 0, 300, 20, kRed);
        r.drawPicture(art, 100, 100, 50, 50, Colour{0, 255, 0, 255});
        r.drawText("HEM", 10, 150, 30, Colour{0, 0, 0, 255});
    });
    ASSERT_TRUE(renderer_->saveScreenshot(dir_ / "overlay.png"));
    Surface loaded(IMG_Load((dir_ / "overlay.png").string().c_str()));
    ASSERT_TRUE(loaded);
    const Shot shot{Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0))};
    EXPECT_TRUE(looks(shot, 0, 0, kRed)) << "a rectangle against the edge keeps its corner";
    EXPECT_TRUE(looks(shot, 150, 10, kRed));
    EXPECT_TRUE(looks(shot, 150, 25, kBlue));
    EXPECT_TRUE(looks(shot, 125, 125, Colour{0, 255, 0, 255}));
    const Ink text = inkOf(shot, Colour{0, 0, 0, 255});
    ASSERT_TRUE(text.any());
    // The text's position is its top-left corner: no ink may lie above row 150, and the first
    // letter begins within 5 pixels of column 10.
    EXPECT_GE(text.top, 150);
    EXPECT_NEAR(text.left, 10, 5);
}

TEST_F(RendererTest, TheGameViewStaysThreeByTwoInsideAnyOutput) {
    struct Case {
        int w, h, viewW, viewH;
    };
    // The largest three by two view that fits is limited by the height in the second and fourth
    // cases and by the width in the third. For 1366 x 768 it is 768 * 3 / 2 = 1152 wide.
    const Case cases[] = {
        {300, 200, 300, 200}, {400, 200, 300, 200}, {300, 300, 300, 200}, {1366, 768, 1152, 768}};
    for (const Case& c : cases) {
        auto r = Renderer::createOffscreen(c.w, c.h);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->viewWidth(), c.viewW) << c.w << " x " << c.h;
        EXPECT_EQ(r->viewHeight(), c.viewH) << c.w << " x " << c.h;
        // The camera is given the view's size and not the output's, otherwise the scene would be
        // laid out across the bars as well.
        camera_.setScreen(r->viewWidth(), r->viewHeight());
        world_.clearAll();
        // Bigger than the view: it must stay inside it.
        sprite("big", kRed, {20, 20});
        r->draw(world_, camera_, gui_);
        const fs::path file = dir_ / "letterbox.png";
        ASSERT_TRUE(r->saveScreenshot(file));
        Surface shot(IMG_Load(file.string().c_str()));
        ASSERT_TRUE(shot);
        // The screenshot holds the view alone, so the bars of a wider or taller output must not
        // appear in its size.
        EXPECT_EQ(shot->w, c.viewW);
        EXPECT_EQ(shot->h, c.viewH);
    }
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheViewOrAClearFailure) {
    sprite("square", kRed);
    renderer_->draw(world_, camera_, gui_);
    const fs::path file = dir_ / "shot.png";
    ASSERT_TRUE(renderer_->saveScreenshot(file));
    Surface png(IMG_Load(file.string().c_str()));
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 300);
    EXPECT_EQ(png->h, 200);
    // A missing folder is not created for the caller; the failure comes back as false.
    EXPECT_FALSE(renderer_->saveScreenshot(dir_ / "no such folder" / "shot.png"));
}

// A PNG's header with another size and its checksum made right again, so
// only the size is wrong.
std::string pngClaiming(std::string png, std::uint32_t w, std::uint32_t h) {
    auto put = [&](std::size_t at, std::uint32_t v) {
        // PNG numbers are stored with the highest byte first: 30000 is 0x7530 and becomes the
        // bytes 00 00 75 30.
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    };
    put(16, w);
    put(20, h);
    std::uint32_t crc = 0xffffffffu;
    // The checksum covers the chunk's type and its 13 data bytes, 12 to 28, but not the length
    // before them. This is the usual CRC-32 taken bit by bit: the subtraction turns the lowest bit
    // into a mask of all ones or all zeros, so the constant is mixed in without a branch. It
    // starts from all ones and is inverted at the end.
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= static_cast<unsigned char>(png[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put(29, crc ^ 0xffffffffu);
    return png;
}

TEST_F(RendererTest, LoadPictureNamesTheFileInEveryError) {
    fs::create_directories(dir_ / "folder.svg");
    // A real PNG is made first, so the damaged ones below differ from a readable file in one
    // respect each.
    Surface made(SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_EQ(IMG_SavePNG(made.get(), (dir_ / "whole.png").string().c_str()), 0);
    std::ifstream whole(dir_ / "whole.png", std::ios::binary);
    const std::string png{std::istreambuf_iterator<char>(whole), {}};
    // Contains zero bytes, so it has to be turned into a string by its size. The usual conversion
    // from a char pointer would stop at the first zero; the 1 taken off is the closing zero the
    // compiler adds.
    const char pngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    const char noise[] = "\x01\x7f\xfe garbage \x02 bytes";
    struct Case {
        const char* what;
        fs::path file;
        // Words the error must contain. Left empty it matches any error, as find returns 0 for an
        // empty string.
        const char* says = "";
    };
    // A PNG's signature and header chunk take 33 bytes. Cutting at 40 stops inside the start of
    // the next chunk, while keeping 41 preserves that chunk's length and type and scrambles what
    // follows. Taking 3 characters off an SVG leaves its end tag as </s.
    const Case cases[] = {
        {"missing", dir_ / "missing.svg", "no such picture file"},
        {"garbage", write("garbage.svg", std::string(noise, sizeof noise - 1))},
        {"empty", write("empty.svg", "")},
        {"text that is no SVG", write("letter.svg", "<html><body>hello</body></html>")},
        {"an SVG with no size", write("nosize.svg", svg("<rect width='5' height='5'/>", ""))},
        {"an SVG sized in percent", write("percent.svg", svg("", "width='100%' height='100%'"))},
        {"a cut-off PNG", write("cut.png", std::string(pngStart, sizeof pngStart - 1))},
        {"a PNG cut off after its header", write("header.png", png.substr(0, 40))},
        {"a PNG with its pixels scrambled",
         write("scrambled.png", png.substr(0, 41) + std::string(png.size() - 41, '\x55'))},
        {"a folder", dir_ / "folder.svg"},
        {"a PNG that claims to be huge", write("huge.png", pngClaiming(png, 30000, 30000))},
        {"a PNG that claims to be very wide", write("wide.png", pngClaiming(png, 4097, 1))},
        {"an SVG cut off before its end", write("cut.svg", kHalves.substr(0, kHalves.size() - 30)),
         "truncated"},
        {"an SVG cut off inside its closing tag",
         write("cutend.svg", kHalves.substr(0, kHalves.size() - 3)), "truncated"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(loadPicture(c.file, "p", &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << c.what << ": " << error;
        // The message must be more than five characters longer than the path, so naming the file
        // without a reason is not enough.
        EXPECT_GT(error.size(), c.file.string().size() + 5) << c.what << ": says why";
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    // The error pointer is optional, so a failing load must not write through a null one.
    EXPECT_EQ(loadPicture(dir_ / "missing.svg", "p", nullptr), nullptr) << "no error wanted";
    // Refused from its header, before any buffer is made for its pixels.
    std::string error;
    // At four bytes a pixel this size would need 3.6 GB. The numbers in the message show that the
    // size was read and was the reason for refusing.
    EXPECT_EQ(loadPicture(dir_ / "huge.png", "p", &error), nullptr);
    EXPECT_NE(error.find("30000 x 30000"), std::string::npos) << error;
}

// A picture in a folder it may not look into is there all the same: the
// error says why it cannot be read, not that it is missing.
TEST_F(RendererTest, APictureInAFolderThatCannotBeSearchedSaysWhy) {
    const fs::path locked = dir_ / "locked";
    fs::create_directories(locked);
    write("locked/p.svg", kSolid);
    // Read permission without execute lets the folder be listed, but nothing in it can be opened
    // or examined. The picture must be written before this, as it could not be created afterwards.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::string error;
    {
        // Root looks anywhere: the check runs as nobody, back to root after.
        AsNobody nobody;
        if (::geteuid() == 0) GTEST_SKIP() << "cannot stop being root";
        EXPECT_EQ(loadPicture(locked / "p.svg", "p", &error), nullptr);
    }
    // Done after the block, once the guard has given the identity back, and before the checks: the
    // folder needs its permissions again for the fixture to remove it.
    fs::permissions(locked, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_NE(error.find((locked / "p.svg").string()), std::string::npos) << error;
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(error.find("no such"), std::string::npos) << error;
}

TEST_F(RendererTest, NaturalSizeComesFromTheFile) {
    struct Case {
        const char* what;
        std::string size;
        Vec2 natural;
    };
    // A hundred SVG pixels make one unit, and an inch is 96 pixels, hence 0.96. A viewBox counts
    // by its last two numbers: 10,10,40,80 gives 40 by 80. A missing height is taken from the
    // viewBox as it stands, 60 giving 0.6, and is not scaled along with the width of 400.
    const Case cases[] = {
        {"width and height", "width='200' height='50'", {2, 0.5f}},
        {"in pixels", "width='150px' height='75px'", {1.5f, 0.75f}},
        {"viewBox only", "viewBox='0 0 300 150'", {3, 1.5f}},
        {"viewBox with commas", "viewBox='10,10,40,80'", {0.4f, 0.8f}},
        {"width and height win over the viewBox",
         "width='100' height='100' viewBox='0 0 50 20'",
         {1, 1}},
        {"a missing height from the viewBox", "width='400' viewBox='0 0 200 60'", {4, 0.6f}},
        {"inches", "width='1in' height='0.5in'", {0.96f, 0.48f}},
        {"double quotes and spacing", "width = \"120\"  height=\"30\"", {1.2f, 0.3f}},
    };
    for (const Case& c : cases) {
        std::string error;
        // The same file is rewritten for each case, so each load has to read it anew to get the
        // right size.
        const fs::path file = write("sized.svg", svg("<rect width='1' height='1'/>", c.size));
        PictureRef p = loadPicture(file, "sized", &error);
        ASSERT_TRUE(p) << c.what << ": " << error;
        EXPECT_NEAR(p->naturalSize.x, c.natural.x, 1e-4) << c.what;
        EXPECT_NEAR(p->naturalSize.y, c.natural.y, 1e-4) << c.what;
        EXPECT_EQ(p->name, "sized");
        EXPECT_EQ(p->path, file.string());
    }
}

TEST_F(RendererTest, PngPicturesHaveTheirPixelSizeAndDraw) {
    Surface made(SDL_CreateRGBSurfaceWithFormat(0, 50, 20, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(made.get(), nullptr, SDL_MapRGBA(made->format, 255, 0, 0, 255));
    const fs::path file = dir_ / "red.png";
    ASSERT_EQ(IMG_SavePNG(made.get(), file.string().c_str()), 0);
    std::string error;
    PictureRef p = loadPicture(file, "red", &error);
    ASSERT_TRUE(p) << error;
    // PNG pixels count as SVG pixels do, a hundred to the unit: 50 by 20 becomes 0.5 by 0.2.
    EXPECT_NEAR(p->naturalSize.x, 0.5f, 1e-6);
    EXPECT_NEAR(p->naturalSize.y, 0.2f, 1e-6);
    // The sprite's own size decides how large it is drawn, so the small picture is stretched to
    // two units square and covers the centre.
    sprite("png", kWhite, {2, 2}, 0, p);
    EXPECT_TRUE(looks(draw(), 150, 100, kRed));
}

TEST_F(RendererTest, PicturesRasterisedAheadOnWorkersDrawTheSame) {
    const PictureRef halves = picture("halves", kHalves);
    std::vector<std::thread> workers;
    // Two units are 62.5 pixels here, so 62 and 63 cover either rounding of the size the frame
    // needs; the other two are sizes it does not use. The workers add to the same picture at once.
    // Size is captured by value because the loop variable changes while they run.
    for (int size : {62, 63, 125, 250})
        workers.emplace_back([&, size] { prerasterise(halves, size, size); });
    // The workers refer to a local picture, so they must end before it goes, and before drawing so
    // that their results are there to be used.
    for (auto& w : workers) w.join();
    // No picture, or a side of zero, must be accepted quietly: there is nothing to make.
    prerasterise(nullptr, 10, 10);
    prerasterise(halves, 0, 10);
    sprite("halves", kWhite, {2, 2}, 0, halves);
    const Shot shot = draw();
    // The same places as in an ordinary frame: the square covers 118.75 to 181.25 across and 68.75
    // to 131.25 down, so row 60 is clear above it.
    EXPECT_TRUE(looks(shot, 125, 100, kRed));
    EXPECT_TRUE(looks(shot, 175, 100, kBlue));
    EXPECT_TRUE(looks(shot, 150, 60, background()));
}

// A scene's pictures are made ahead at the sizes they will be drawn at and
// no others: a picture a behaviour swaps in at the size of one shown, and an
// overlay at the whole view, whether its size is one no object shows or it
// is a plain square the size of a shown picture (a fader).
TEST_F(RendererTest, AScenesPicturesAreMadeAheadAtTheSizesTheyAreDrawnAt) {
    LoadedScene scene;
    // The lamp is the one object in the scene. The picture it could be swapped for has the same
    // natural size of 100 by 100, and that match is what ties the two together.
    const PictureRef shown = picture("lamp", kSolid);
    const PictureRef swapped = picture("lit", kHalves);
    const PictureRef overlay =
        picture("fader", svg("<rect width='4' height='4'/>", "width='4' height='4'"));
    Object& lamp = scene.world.create("lamp");
    lamp.sprite = std::make_unique<Sprite>();
    lamp.sprite->size = {2, 2};
    lamp.sprite->picture = shown;
    const PictureRef plain =
        picture("plain", svg("<rect width='100' height='100' fill='#000000'/>"));
    // Three of these are shown by no object, so the sizes for them have to be worked out from the
    // shown picture and from the view.
    scene.pictures = {shown, swapped, overlay, plain};
    prerasteriseScene(scene, 1200, 800);

    // Looks into the picture's private data for the sizes made ahead. The lock is the one that
    // guards the list.
    const auto sizes = [](const PictureRef& p) {
        render::PictureData& d = *render::dataOf(*p);
        std::lock_guard lock(d.aheadMutex);
        std::vector<std::pair<int, int>> out;
        for (const auto& s : d.ahead) out.push_back({s->w, s->h});
        // Made side by side, so in no set order.
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto lampSizes = sizes(shown);
    // The lamp's size in pixels is not written out here; the swapped picture is compared with
    // whatever was made for it. Exactly one entry also shows that the shown picture was not made
    // at the view's size too.
    ASSERT_EQ(lampSizes.size(), 1u);
    EXPECT_EQ(sizes(swapped), lampSizes);
    EXPECT_EQ(sizes(overlay), (std::vector<std::pair<int, int>>{{1200, 800}}));
    // The one-coloured square could be either a swap for the lamp or a fader, so both sizes are
    // expected. Both lists are sorted before comparing, since the view's size need not come last.
    auto plainSizes = lampSizes;
    plainSizes.push_back({1200, 800});
    std::sort(plainSizes.begin(), plainSizes.end());
    EXPECT_EQ(sizes(plain), plainSizes);
}

TEST_F(RendererTest, DrawingTheSameFrameAgainLooksTheSame) {
    // Cached textures and labels serve the second frame; it must not differ.
    sprite("halves", kWhite, {2, 2}, 0, picture("halves", kHalves));
    Object& label = world_.create("label");
    label.setParent(&canvas());
    label.text = std::make_unique<Text>();
    label.text->text = "HEM";
    label.text->colour = kRed;
    // Fills the caches that the second draw can then use. No state changes in between.
    const Shot first = draw();
    const Shot second = draw();
    // A grid of every third pixel, 100 by 67, compared exactly and without the tolerance used
    // elsewhere. ASSERT stops at the first difference instead of reporting thousands.
    for (int y = 0; y < 200; y += 3)
        for (int x = 0; x < 300; x += 3)
            ASSERT_EQ(first.at(x, y), second.at(x, y)) << x << ", " << y;
}

// The window, on SDL's dummy video driver, fed events by hand.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        // 600 x 300 holds a 450 x 300 view with 75-pixel bars on each side.
        window_ = Renderer::createWindow("test", 600, 300);
        // Skipping in SetUp also keeps the test's body from running, so the tests need not check
        // window_ themselves.
        if (!window_) GTEST_SKIP() << "no dummy video driver";
        // What the window's creation queued goes into an Input that is thrown away, so each test
        // starts with an empty queue.
        Input drain;
        window_->pollEvents(drain);
    }
    // Taken by value so that temporaries can be passed; SDL copies the event into its queue.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    // Motion and button events keep their coordinates in different members of SDL's union, so the
    // type decides which to fill. The last argument names the device, which lets a test pose as
    // the mouse events SDL makes up from touches.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // Positions run from 0 to 1 across the whole window, bars included, and are not pixels. The id
    // tells fingers apart.
    static SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
    // Marks a key event as one the system sends again while the key stays down.
    static SDL_Event repeat(SDL_Event e) {
        e.key.repeat = 1;
        return e;
    }
    // Takes the queued events out of the input, so a second call returns just what has arrived
    // since.
    std::vector<Input::Event> events(Input& input) {
        std::vector<Input::Event> out;
        input.takeEvents(out);
        return out;
    }

    std::unique_ptr<Renderer> window_;
};

TEST_F(WindowTest, PointerArrivesInGameViewPixelsWithYUp) {
    EXPECT_EQ(window_->viewWidth(), 450);
    EXPECT_EQ(window_->viewHeight(), 300);
    Input input;
    // The window's pixel 120 becomes 120.5 - 75 = 45.5, past the bar and at the pixel's centre,
    // and 30 down becomes 300 - 30.5 = 269.5 up. The release at (524, 299) is the view's last
    // pixel and maps to (449.5, 0.5).
    push(mouse(SDL_MOUSEBUTTONDOWN, 120, 30));
    push(mouse(SDL_MOUSEMOTION, 130, 40));
    window_->pollEvents(input);
    EXPECT_TRUE(input.fingerDown());
    push(mouse(SDL_MOUSEBUTTONUP, 524, 299));
    window_->pollEvents(input);
    const auto got = events(input);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, Input::Kind::Press);
    EXPECT_EQ(got[0].screen, (Vec2{45.5f, 269.5f}));
    EXPECT_EQ(got[1].kind, Input::Kind::Move);
    EXPECT_EQ(got[1].screen, (Vec2{55.5f, 259.5f}));
    EXPECT_EQ(got[2].kind, Input::Kind::Release);
    EXPECT_EQ(got[2].screen, (Vec2{449.5f, 0.5f}));
    EXPECT_FALSE(input.fingerDown());
    // The pointer stays where it was released, even though the finger is up and the events have
    // been taken.
    EXPECT_EQ(input.pointer(), (Vec2{449.5f, 0.5f}));
}

TEST_F(WindowTest, TouchIsOneFingerAndItsMouseEchoIsIgnored) {
    Input input;
    // Finger 7 is pressed first and is followed until it lifts. Its press is at 0.5 * 600 - 75 =
    // 225 across, and its move at 0.25 * 600 - 75 = 75. Unlike mouse pixels, these positions get
    // no half pixel added.
    push(finger(SDL_FINGERDOWN, 0.5f, 0.5f, 7));
    push(mouse(SDL_MOUSEBUTTONDOWN, 300, 150, SDL_TOUCH_MOUSEID));
    push(finger(SDL_FINGERDOWN, 0.2f, 0.2f, 8));  // a second finger is not followed
    push(finger(SDL_FINGERMOTION, 0.25f, 0.5f, 7));
    push(finger(SDL_FINGERMOTION, 0.9f, 0.9f, 8));
    push(finger(SDL_FINGERUP, 0.25f, 0.5f, 7));
    push(mouse(SDL_MOUSEBUTTONUP, 300, 150, SDL_TOUCH_MOUSEID));
    window_->pollEvents(input);
    const auto got = events(input);
    // Seven events go in and three come out: finger 8 and the two mouse echoes leave no trace.
    // Counting an echo as well would press twice for one touch.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, Input::Kind::Press);
    EXPECT_EQ(got[0].screen, (Vec2{225, 150}));
    EXPECT_EQ(got[1].kind, Input::Kind::Move);
    EXPECT_EQ(got[1].screen, (Vec2{75, 150}));
    EXPECT_EQ(got[2].kind, Input::Kind::Release);
    EXPECT_FALSE(input.fingerDown());
}

TEST_F(WindowTest, BackIsHeldWhileEscapeIsDownAndCloseQuits) {
    Input input;
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(window_->pollEvents(input).backHeld);
    // No event arrives here, so the held state must be remembered from one poll to the next.
    EXPECT_TRUE(window_->pollEvents(input).backHeld) << "still down";
    push(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_FALSE(window_->pollEvents(input).backHeld);
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    push(key(SDL_KEYUP, SDLK_ESCAPE));
    // Down and up arrive in the same poll. Reporting just the final state would lose the tap, so
    // it counts as held for this frame and is let go in the next.
    EXPECT_TRUE(window_->pollEvents(input).backHeld) << "a tap within one frame counts";
    EXPECT_FALSE(window_->pollEvents(input).backHeld);
    EXPECT_FALSE(window_->pollEvents(input).quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_TRUE(window_->pollEvents(input).quit);
}

TEST_F(WindowTest, EscapeIsPressedOnceInTheFrameItGoesDownHoweverLongItIsHeld) {
    Input input;
    // Each frame as the engine reads the window: the events, then the hand-over.
    struct Frame {
        std::vector<SDL_Event> keys;
        // What backHeld and backPressed must say at the end of the frame. Held follows the key;
        // pressed is true just in the frame it goes down.
        bool held, pressed;
    } frames[] = {
        {{key(SDL_KEYDOWN, SDLK_ESCAPE)}, true, true},
        {{}, true, false},
        {{repeat(key(SDL_KEYDOWN, SDLK_ESCAPE))}, true, false},
        {{key(SDL_KEYUP, SDLK_ESCAPE)}, false, false},
        {{key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE)}, true, true},
        {{}, false, false},
    };
    int n = 0;
    for (const Frame& f : frames) {
        for (const SDL_Event& e : f.keys) push(e);
        // The order matters: the poll's result is handed to the input first, then the events are
        // taken, and after that the two states are read for this frame.
        input.setBackHeld(window_->pollEvents(input).backHeld);
        events(input);
        EXPECT_EQ(input.backHeld(), f.held) << "frame " << n;
        EXPECT_EQ(input.backPressed(), f.pressed) << "frame " << n;
        ++n;
    }
}

// The font is a file from outside the game's own: a named pipe at its path
// must not hold the first frame that draws a label, waiting for a writer.
TEST(TextFont, AFontThatIsNoFileDrawsNoTextAndIsNotWaitedOn) {
    const fs::path pipe =
        fs::temp_directory_path() / ("frock-font-" + std::to_string(::getpid()) + ".ttf");
    // A pipe left by an earlier run with the same process id would make mkfifo fail.
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    // Draws into the plain surface above, so the test needs neither a window nor a video driver.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The guard is made before the text cache, so it is already watching when the font is
        // opened. Both go at the end of the block, while the renderer the cache was given still
        // exists.
        PipeGuard guard(pipe);
        render::TextCache texts(renderer, pipe.string());
        // A font that cannot be used gives no label at all, reported as null.
        EXPECT_EQ(texts.get("hello", {0, 0, 0, 255}, 20, 0, Align::Left), nullptr);
        EXPECT_FALSE(guard.hadToRelease()) << "waited on the pipe";
    }
    // The renderer goes before the surface it draws into.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    fs::remove(pipe);
}

}  // namespace
