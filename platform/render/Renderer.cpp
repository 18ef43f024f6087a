#include "platform/render/Renderer.h"

#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>

#include "platform/render/RendererImpl.h"
#include "platform/render/SoftwareBounds.h"
#include "platform/render/WholeFile.h"
#include "platform/render/WindowIdentity.h"

namespace frock {

namespace {
// Heap blocks from this size up are mapped on their own (a label's pixels,
// any picture's raster).
[[maybe_unused]] constexpr int kLargeBlock = 64 * 1024;

// The usable area of the display a new window opens on: its screen less the
// panels and docks, as the desktop tells it.
std::optional<SDL_Rect> usableArea() {
    SDL_Rect screen{}, usable{};
    if (SDL_GetDisplayBounds(0, &screen) != 0) return std::nullopt;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || SDL_RectEmpty(&usable)) return screen;
    // A work area spanning several screens is held to this one's.
    SDL_Rect inside{};
    return SDL_IntersectRect(&usable, &screen, &inside) ? inside : screen;
}
}  // namespace

SDL_Rect fitGameView(int w, int h) {
    int vw = w, vh = w * 2 / 3;
    if (vh > h) {
        vh = h;
        vw = std::min(w, h * 3 / 2);
    }
    return {(w - vw) / 2, (h - vh) / 2, std::max(1, vw), std::max(1, vh)};
}

Renderer::Impl::~Impl() {
    // Textures go before the renderer that owns them.
    texts.reset();
    textures.reset();
    closePads();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (target) SDL_FreeSurface(target);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Renderer::Impl::start() {
#ifdef __GLIBC__
    // Rasters and textures are large and come and go with each scene; given
    // back to the system when freed, a whole run keeps to what its scenes
    // hold at once rather than to every size glibc's heap ever grew to.
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // A window stretches a texture it has rather than stall a frame on a new size.
    textures = std::make_unique<render::TextureCache>(renderer, window != nullptr);
    texts = std::make_unique<render::TextCache>(renderer, FROCK_FONT_PATH);
    painter.emplace(renderer);
    layout();
}

void Renderer::Impl::layout() {
    int w = 0, h = 0;
    if (throughSurface)
        SDL_GetWindowSizeInPixels(window, &w, &h);
    else if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
        return;
    // A minimised window has no size; the view it had stays.
    if (w <= 0 || h <= 0) return;
    const SDL_Rect was = shown;
    shown = fitGameView(w, h);
    if (!throughSurface) {
        view = shown;
        return;
    }
    if (!SDL_RectEquals(&was, &shown)) barsShown = false;
    const render::ViewSize size = render::drawnViewSize(shown.w, shown.h);
    const bool resized = !target || target->w != size.w || target->h != size.h;
    // Should no new surface be had, the old one is enlarged to the new size.
    if (resized && !makeTarget(size.w, size.h)) return;
    view = {0, 0, size.w, size.h};
}

// The textures belong to the renderer, which belongs to its surface: all go
// together, and the pictures are rasterised afresh for the new size.
bool Renderer::Impl::makeTarget(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* drawing = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!drawing) {
        std::fprintf(stderr, "no surface of %d x %d to draw the game in: %s\n", w, h,
                     SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    texts.reset();
    textures.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    renderer = drawing;
    target = surface;
    start();
    return true;
}

// The window's pixels stay from one frame to the next: the bars are laid
// again, and the whole window sent, only when something may have lost them
// (a new size, a new surface, the window uncovered), and of an enlarged view
// only what changed is enlarged and sent.
void Renderer::Impl::show() {
    SDL_RenderFlush(renderer);
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return;
    const bool whole = !barsShown || screen != barsOn;
    const bool enlarged = view.w != shown.w || view.h != shown.h;
    if (whole || !enlarged) changes.forget();
    if (whole) {
        const Uint32 plum = SDL_MapRGB(screen->format, kBars.r, kBars.g, kBars.b);
        const int right = shown.x + shown.w, bottom = shown.y + shown.h;
        const SDL_Rect around[4] = {{0, 0, screen->w, shown.y},
                                    {0, bottom, screen->w, screen->h - bottom},
                                    {0, shown.y, shown.x, shown.h},
                                    {right, shown.y, screen->w - right, shown.h}};
        for (const SDL_Rect& r : around)
            if (r.w > 0 && r.h > 0) SDL_FillRect(screen, &r, plum);
    }
    sent.clear();
    if (enlarged) {
        for (const SDL_Rect& part : changes.since(*target, view))
            sent.push_back(render::ViewScaler::shownPart(view, shown, part));
    } else {
        sent.push_back(shown);
    }
    const SDL_Rect all{0, 0, screen->w, screen->h};
    for (SDL_Rect& part : sent) {
        if (!scaler.show(*target, view, *screen, shown, part))
            std::fprintf(stderr, "cannot show the game view: %s\n", SDL_GetError());
        SDL_IntersectRect(&part, &all, &part);
    }
    if (whole)
        SDL_UpdateWindowSurface(window);
    else if (!sent.empty())
        SDL_UpdateWindowSurfaceRects(window, sent.data(), static_cast<int>(sent.size()));
    barsShown = true;
    barsOn = screen;
}

SDL_Surface* Renderer::Impl::softwareSurface() const {
    return software && !photographing ? target : nullptr;
}

// Window coordinates are in points, which a high-density display draws with
// more than one pixel each; the view may be drawn smaller than it is shown.
Vec2 Renderer::Impl::screenPoint(float windowX, float windowY) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (throughSurface)
        SDL_GetWindowSizeInPixels(window, &ow, &oh);
    else
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const float px = windowX * (ww > 0 ? static_cast<float>(ow) / ww : 1.0f);
    const float py = windowY * (wh > 0 ? static_cast<float>(oh) / wh : 1.0f);
    const float kx = static_cast<float>(view.w) / static_cast<float>(shown.w);
    const float ky = static_cast<float>(view.h) / static_cast<float>(shown.h);
    return {(px - static_cast<float>(shown.x)) * kx,
            static_cast<float>(view.h) - (py - static_cast<float>(shown.y)) * ky};
}

// Full screen is asked of the window manager, which covers the screen with
// the window; with no window manager nobody does, yet SDL takes the window to
// be as large as the screen from then on, so the picture is drawn for the
// whole screen and clipped to the window as it was. So the window is first
// made borderless and as large as the screen itself, which needs no window
// manager, and then asked to be full screen, for one that is there.
#ifdef __EMSCRIPTEN__
// The browser's own full screen, of the whole page (the canvas fills it). A
// page may ask only just after a press or a key (the browser's grace for a
// user's gesture), and the game asks in the frame that press is handled.
void Renderer::Impl::toggleFullscreen() {
    browserFullWanted = !browserFullWanted;
    EM_ASM(
        {
            if ($0) {
                const asked = document.documentElement.requestFullscreen();
                if (asked)
                    asked.catch(function(e) { console.warn('no full screen: ' + e.message); });
            } else if (document.fullscreenElement) {
                document.exitFullscreen();
            }
        },
        browserFullWanted);
}

// The browser left full screen on its own (its Escape, a closed tab's
// switch): the game's choice follows it.
bool Renderer::Impl::browserLeftFullscreen() {
    const bool full = EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0;
    if (full == browserFullSeen) return false;
    browserFullSeen = full;
    if (full || !browserFullWanted) return false;
    browserFullWanted = false;
    return true;
}
#else
void Renderer::Impl::toggleFullscreen() {
    const bool full = windowedRect.has_value();
    // Whoever asks for full screen or out of it has placed the window now.
    fitted.reset();
    if (!full) {
        SDL_Rect was{};
        SDL_GetWindowPosition(window, &was.x, &was.y);
        SDL_GetWindowSize(window, &was.w, &was.h);
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) != 0) {
            std::fprintf(stderr, "cannot switch full screen: %s\n", SDL_GetError());
            return;
        }
        windowedRect = was;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            std::fprintf(stderr, "full screen left to the window's size: %s\n", SDL_GetError());
    } else {
        const SDL_Rect was = *windowedRect;
        windowedRect.reset();
        if (SDL_SetWindowFullscreen(window, 0) != 0)
            std::fprintf(stderr, "cannot leave full screen: %s\n", SDL_GetError());
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, was.w, was.h);
        SDL_SetWindowPosition(window, was.x, was.y);
    }
    layout();
}
#endif

// A window manager frames a window only once it is shown, and tells its
// frame's size a little later: a window fitted to the usable area alone
// would have its title bar pushed up past the screen's top or its bottom
// under a panel.
void Renderer::Impl::fitFrame() {
    if (!fitted) return;
    SDL_Rect now{};
    SDL_GetWindowSize(window, &now.w, &now.h);
    if (now.w != fitted->w || now.h != fitted->h) {
        fitted.reset();  // sized by the player (or the window manager): theirs now
        return;
    }
    render::WindowFrame frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        return;
    if (frame.top == frameFitted.top && frame.left == frameFitted.left &&
        frame.bottom == frameFitted.bottom && frame.right == frameFitted.right)
        return;
    frameFitted = frame;
    const std::optional<SDL_Rect> usable = usableArea();
    if (!usable) return;
    const SDL_Rect place = render::windowInside(*usable, frame);
    SDL_SetWindowSize(window, place.w, place.h);
    SDL_SetWindowPosition(window, place.x, place.y);
    fitted = place;
}

void Renderer::Impl::follow(Input& input, Input::Kind kind, Vec2 point, bool down) {
    input.push(kind, point);
    input.setPointer(point, down);
    lastPoint = point;
}

// A press the window will never see the end of (focus went elsewhere) ends
// now, so nothing stays held.
void Renderer::Impl::dropFinger(Input& input) {
    if (mouseDown || finger) follow(input, Input::Kind::Release, lastPoint, false);
    mouseDown = false;
    finger.reset();
    backDown = false;
    padBackDown = false;
    input.keyFinger().letGo();
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title,
                                                 const WindowRequest& request) {
    auto impl = std::make_unique<Impl>();
    nameWindowClass();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return nullptr;
    }
    impl->videoStarted = true;
    // Sizes are the display's points: on a dense screen the window has more
    // pixels than points, and the view is drawn at those pixels.
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, request.width, request.height};
    const std::optional<SDL_Rect> usable = request.fitDisplay ? usableArea() : std::nullopt;
    if (usable) place = render::windowInside(*usable);
    impl->window = SDL_CreateWindow(title.c_str(), place.x, place.y, place.w, place.h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, render::kSmallestWindowW, render::kSmallestWindowH);
    if (usable) impl->fitted = place;
#ifndef __EMSCRIPTEN__
    // A page cannot start full screen: the browser grants it only on a press.
    if (request.fullscreen) impl->toggleFullscreen();
#endif
    // SDL's software renderer unless SDL_RENDER_DRIVER asks for another: the
    // game keeps its frames in time on it, and a graphics stack would cost
    // the start a third of a second and a hundred megabytes before the first
    // frame. It draws into a surface of our own, of at most the bound's
    // size, which is copied, or enlarged, into the window's pixels, and
    // those go straight to the display.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = !driver || SDL_strcasecmp(driver, "software") == 0;
    if (!software)
        impl->renderer = SDL_CreateRenderer(impl->window, -1,
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (impl->renderer) {
        impl->start();
        return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
    }
    // No graphics driver: drawing in software still shows the game.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    impl->throughSurface = true;
    impl->layout();
    if (!impl->renderer || !SDL_GetWindowSurface(impl->window)) {
        std::fprintf(stderr, "no renderer for the window: %s\n", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (impl->target) impl->renderer = SDL_CreateSoftwareRenderer(impl->target);
    if (!impl->renderer) {
        std::fprintf(stderr, "no off-screen renderer of %d x %d: %s\n", width, height,
                     SDL_GetError());
        return nullptr;
    }
    impl->start();
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

int Renderer::viewWidth() const {
    return impl_->view.w;
}
int Renderer::viewHeight() const {
    return impl_->view.h;
}

namespace {
bool isBackKey(SDL_Keycode k) {
    return k == SDLK_ESCAPE || k == SDLK_AC_BACK;
}
bool isEnter(SDL_Keycode k) {
    return k == SDLK_RETURN || k == SDLK_KP_ENTER;
}
}  // namespace

WindowEvents Renderer::pollEvents(Input& input) {
    WindowEvents out;
    Impl& m = *impl_;
    if (!m.window) return out;
    if (m.icon) m.icon->offer(m.window);
    m.fitFrame();
    m.layout();
    // The first frame goes up before the controllers are looked for: the
    // child sees the game a few milliseconds sooner.
    if (m.presented && !m.padsTried) m.startPads();
    m.backTapped = false;
    KeyFinger& keys = input.keyFinger();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m.layout();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m.dropFinger(input);
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) m.barsShown = false;
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode k = e.key.keysym.sym;
                if (isBackKey(k)) {
                    m.backDown = true;
                    m.backTapped = true;
                } else if (e.key.repeat) {
                    // Held keys are followed from their first down to their up.
                } else if (k == SDLK_F11 || (isEnter(k) && (e.key.keysym.mod & KMOD_ALT))) {
                    m.toggleFullscreen();
                    out.fullscreenToggled = true;
                } else if (const auto c = keyControl(k)) {
                    keys.setHeld(*c, true);
                }
                break;
            }
            case SDL_KEYUP:
                if (isBackKey(e.key.keysym.sym)) m.backDown = false;
                if (const auto c = keyControl(e.key.keysym.sym)) keys.setHeld(*c, false);
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION:
                m.padEvent(e, input);
                break;
            // SDL also reports each touch as a mouse; the finger events below
            // already carry it.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    m.finger)
                    break;
                keys.hide(input);
                m.mouseDown = true;
                m.follow(input, Input::Kind::Press,
                         m.screenPoint(e.button.x + 0.5f, e.button.y + 0.5f), true);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || m.finger) break;
                keys.hide(input);
                m.follow(input, Input::Kind::Move,
                         m.screenPoint(e.motion.x + 0.5f, e.motion.y + 0.5f), m.mouseDown);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    !m.mouseDown)
                    break;
                m.mouseDown = false;
                m.follow(input, Input::Kind::Release,
                         m.screenPoint(e.button.x + 0.5f, e.button.y + 0.5f), false);
                break;
            // One finger: the first one down is followed until it lifts.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                int ww = 0, wh = 0;
                SDL_GetWindowSize(m.window, &ww, &wh);
                const Vec2 p = m.screenPoint(e.tfinger.x * static_cast<float>(ww),
                                             e.tfinger.y * static_cast<float>(wh));
                if (e.type == SDL_FINGERDOWN) {
                    if (m.finger || m.mouseDown) break;
                    keys.hide(input);
                    m.finger = e.tfinger.fingerId;
                    m.follow(input, Input::Kind::Press, p, true);
                } else if (m.finger == e.tfinger.fingerId) {
                    const bool lifted = e.type == SDL_FINGERUP;
                    if (lifted) m.finger.reset();
                    m.follow(input, lifted ? Input::Kind::Release : Input::Kind::Move, p, !lifted);
                }
                break;
            }
            default:
                break;
        }
    }
    out.backHeld = m.backDown || m.padBackDown || m.backTapped;
#ifdef __EMSCRIPTEN__
    if (m.browserLeftFullscreen()) out.fullscreenToggled = true;
#endif
    return out;
}

bool Renderer::fullscreen() const {
#ifdef __EMSCRIPTEN__
    return impl_->browserFullWanted;
#else
    return impl_->windowedRect.has_value();
#endif
}

void Renderer::setFullscreen(bool on) {
    if (impl_->window && on != fullscreen()) impl_->toggleFullscreen();
}

void Renderer::setCursorVisible(bool visible) {
    Impl& m = *impl_;
    if (!m.window || visible == m.cursorVisible) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    m.cursorVisible = visible;
}

void Renderer::present() {
    if (impl_->throughSurface)
        impl_->show();
    else
        SDL_RenderPresent(impl_->renderer);
    impl_->presented = true;
}

render::SurfacePtr Renderer::Impl::readView() {
    render::SurfacePtr shot(
        SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, 24, SDL_PIXELFORMAT_RGB24));
    if (!shot) return shot;
    // The rectangle to read is in the whole output's pixels.
    SDL_Rect current;
    SDL_RenderGetViewport(renderer, &current);
    SDL_RenderSetViewport(renderer, nullptr);
    const bool ok = SDL_RenderReadPixels(renderer, &view, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                         shot->pitch) == 0;
    SDL_RenderSetViewport(renderer, &current);
    if (!ok) shot.reset();
    return shot;
}

bool Renderer::saveScreenshot(const std::filesystem::path& file) {
    std::string why;
    const std::vector<unsigned char> png = encodeView(&why);
    if (!png.empty())
        why = writeWholeFile(file, png);
    else if (why.empty())
        why = "the view could not be read";
    if (!why.empty())
        std::fprintf(stderr, "cannot save the screenshot %s: %s\n", file.string().c_str(),
                     why.c_str());
    return why.empty();
}

void Renderer::drawPicture(const PictureRef& picture, float x, float y, float w, float h,
                           Colour tint) {
    const render::Frame frame = render::Frame::turned({x + w / 2, y + h / 2}, 0, 1, 1);
    impl_->drawPicture(picture, frame, w, h, FillMethod::None, 1, tint);
}

void Renderer::fillRect(float x, float y, float w, float h, Colour colour) {
    Impl& m = *impl_;
    if (colour.a <= 0) return;
    // Panels get soft corners; a corner against the edge of the view stays
    // square, so a backdrop over the whole view covers it all.
    const float r = std::min(10.0f, std::min(w, h) * 0.15f);
    const float right = static_cast<float>(m.view.w), bottom = static_cast<float>(m.view.h);
    const bool left = x <= 0, top = y <= 0, atRight = x + w >= right, atBottom = y + h >= bottom;
    const float radii[4] = {left || top ? 0 : r, atRight || top ? 0 : r,
                            atRight || atBottom ? 0 : r, left || atBottom ? 0 : r};
    m.note(render::Frame::turned({x + w / 2, y + h / 2}, 0, 1, 1), w, h);
    m.painter->roundedRect({x, y, w, h}, radii, render::toSdl(colour));
}

void Renderer::drawText(const std::string& text, float x, float y, float height, Colour colour) {
    Impl& m = *impl_;
    if (colour.a <= 0) return;
    const SDL_Color sdl = render::toSdl(colour);
    const render::TextCache::Rendered* r = m.texts->get(text, sdl, height, 0, Align::Left);
    if (!r) return;
    const float k = height / r->px;
    // Local y runs up: the text hangs below its top-left corner.
    const render::Box box{0, -static_cast<float>(r->h) * k, static_cast<float>(r->w) * k, 0};
    const render::Frame frame = render::Frame::turned({x, y}, 0, 1, 1);
    m.noteText(frame, box, {box.x0, box.y0, static_cast<float>(r->widest) * k, box.y1}, height,
               nullptr);
    m.painter->quad(r->texture, frame, box, box, SDL_Color{255, 255, 255, sdl.a});
}

}  // namespace frock
