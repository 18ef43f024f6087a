// Full screen from the keyboard (F11, Alt+Enter) and back, on SDL's dummy
// video driver: the window itself covers the screen, so the game view is
// laid out for what is really shown whether or not a window manager helps.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/WindowPlacement.h"
#include "platform/store/Store.h"

using namespace frock;

namespace {

SDL_Event keyDown(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return e;
}

TEST(Fullscreen, EachToggleCoversTheScreenAndTheNextPutsTheWindowBack) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::unique_ptr<Renderer> window = Renderer::createWindow("test", 600, 300);
    if (!window) GTEST_SKIP() << "no dummy video driver";
    Input input;
    window->pollEvents(input);
    SDL_Window* sdl = SDL_GetWindowFromID(1);
    ASSERT_NE(sdl, nullptr);
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    int x0 = 0, y0 = 0;
    SDL_GetWindowPosition(sdl, &x0, &y0);

    struct Case {
        const char* what;
        SDL_Event key;
    } cases[] = {{"F11", keyDown(SDLK_F11)},
                 {"Alt+Enter", keyDown(SDLK_RETURN, KMOD_LALT)},
                 {"Alt+Enter on the keypad", keyDown(SDLK_KP_ENTER, KMOD_RALT)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event e = c.key;
        SDL_PushEvent(&e);
        window->pollEvents(input);
        int w = 0, h = 0, x = -1, y = -1;
        SDL_GetWindowSize(sdl, &w, &h);
        SDL_GetWindowPosition(sdl, &x, &y);
        EXPECT_EQ(w, screen.w);
        EXPECT_EQ(h, screen.h);
        EXPECT_EQ(x, screen.x);
        EXPECT_EQ(y, screen.y);
        // The 3:2 view as large as the screen holds.
        const int viewW = std::min(screen.w, screen.h * 3 / 2);
        EXPECT_EQ(window->viewWidth(), viewW);
        EXPECT_EQ(window->viewHeight(), viewW * 2 / 3);
        e = c.key;
        e.key.repeat = 1;  // held down: no second toggle
        SDL_PushEvent(&e);
        window->pollEvents(input);
        EXPECT_EQ(window->viewWidth(), viewW);

        e = c.key;
        SDL_PushEvent(&e);
        window->pollEvents(input);
        SDL_GetWindowSize(sdl, &w, &h);
        SDL_GetWindowPosition(sdl, &x, &y);
        EXPECT_EQ(w, 600);
        EXPECT_EQ(h, 300);
        EXPECT_EQ(x, x0);
        EXPECT_EQ(y, y0);
        EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN);
        EXPECT_EQ(window->viewWidth(), 450);
        EXPECT_EQ(window->viewHeight(), 300);
    }
}

// A family's game: its window as large as the screen holds, and full screen
// as the player left it at the next start, unless the command line chose for
// this one start.
class FullscreenKept : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Starts the game again on the same data folder and runs its first frame.
    void start(std::optional<bool> fullscreen = std::nullopt) {
        engine_.reset();
        EngineOptions o;
        o.assets = FROCK_TEST_ASSETS;
        o.dataDir = dir_ / "data";
        o.picturesDir = dir_ / "Pictures";
        o.headless = true;
        o.window = true;
        o.fitDisplay = true;
        o.fullscreen = fullscreen;
        o.network = false;
        engine_ = std::make_unique<Engine>(o);
        engine_->frame(1.0f / 60);
    }
    static SDL_Window* window() {
        for (Uint32 id = 1; id < 10000; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        return nullptr;
    }
    // Where the window stands and how large it is, "x y w h".
    static std::string placed() {
        SDL_Rect r{};
        if (SDL_Window* w = window()) {
            SDL_GetWindowPosition(w, &r.x, &r.y);
            SDL_GetWindowSize(w, &r.w, &r.h);
        }
        return text(r);
    }
    static std::string text(SDL_Rect r) {
        return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
               std::to_string(r.h);
    }
    void f11() {
        SDL_Event e = keyDown(SDLK_F11);
        SDL_PushEvent(&e);
        engine_->frame(1.0f / 60);
    }
    int stored() { return engine_->store().getInt(Engine::kFullScreenKey); }

    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("frock-fullscreen-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine_;
};

TEST_F(FullscreenKept, TheNextStartOpensAsThePlayerLeftItAndTheCommandLineChoosesForOneStart) {
    start();
    ASSERT_NE(window(), nullptr) << "no dummy video driver";
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    // The largest 3:2 window the screen holds, centred on it.
    const int w = std::min(screen.w, screen.h * 3 / 2), h = w * 2 / 3;
    const SDL_Rect fitted{(screen.w - w) / 2, (screen.h - h) / 2, w, h};
    const std::string isFitted = text(fitted), isFull = text(screen);
    EXPECT_EQ(placed(), isFitted);
    EXPECT_FALSE(engine_->fullscreen());

    f11();
    EXPECT_EQ(placed(), isFull);
    EXPECT_EQ(stored(), 1);

    start();
    EXPECT_EQ(placed(), isFull) << "the player left it full screen";
    EXPECT_TRUE(engine_->fullscreen());
    f11();
    EXPECT_EQ(placed(), isFitted) << "a start in full screen leaves it for the fitted window";
    EXPECT_EQ(stored(), 0);
    f11();

    start(false);  // --window
    EXPECT_EQ(placed(), isFitted);
    EXPECT_EQ(stored(), 1) << "a choice for one start is not kept";
    start();
    EXPECT_EQ(placed(), isFull);

    engine_->setFullscreen(false);  // as the grown-ups' page does
    start(true);                    // --fullscreen
    EXPECT_EQ(placed(), isFull);
    EXPECT_EQ(stored(), 0);
    start();
    EXPECT_EQ(placed(), isFitted);
}

// Where a window opens on desktops the shell test cannot make: a second
// screen's work area, a frame on every side, a screen smaller than the
// smallest window.
TEST(WindowPlacement, TheLargestThreeByTwoWindowInsideTheUsableAreaWithItsFrame) {
    struct Case {
        const char* what;
        SDL_Rect usable;
        render::WindowFrame frame;
        SDL_Rect window;
    } cases[] = {
        {"a second screen right of the first, its dock on the left",
         {1920 + 70, 0, 1850, 1200},
         {},
         {1920 + 70 + 25, 0, 1800, 1200}},
        {"a frame on every side", {0, 0, 1000, 1000}, {30, 4, 6, 4}, {4, 30 + 151, 992, 661}},
        {"a screen too small for the smallest window", {0, 0, 400, 240}, {}, {-25, -30, 450, 300}},
    };
    for (const Case& c : cases) {
        const SDL_Rect got = render::windowInside(c.usable, c.frame);
        EXPECT_TRUE(SDL_RectEquals(&got, &c.window))
            << c.what << ": " << got.x << " " << got.y << " " << got.w << " " << got.h;
    }
}

}  // namespace
