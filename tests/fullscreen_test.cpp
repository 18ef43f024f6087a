// Full screen from the keyboard (F11, Alt+Enter) and back, on SDL's dummy
// video driver: the window itself covers the screen, so the game view is
// laid out for what is really shown whether or not a window manager helps.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/Input.h"
#include "platform/render/Renderer.h"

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

}  // namespace
