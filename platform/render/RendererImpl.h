#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/RenderGeometry.h"
#include "platform/render/RenderText.h"
#include "platform/render/RenderTextures.h"
#include "platform/render/Renderer.h"
#include "platform/render/ViewChanges.h"
#include "platform/render/ViewScaler.h"
#include "platform/render/WindowIcon.h"
#include "platform/render/WindowPlacement.h"
#include "platform/scene/Camera.h"

namespace frock {

class Object;

// The 3:2 game view inside an output of w x h pixels: as large as fits,
// centred, with bars on the sides that are left over.
SDL_Rect fitGameView(int w, int h);

// What a key does to the keys' pointer, if anything.
std::optional<KeyFinger::Control> keyControl(SDL_Keycode k);

constexpr SDL_Color kBars{38, 30, 44, 255};  // a soft dark plum around the 3:2 view

struct Renderer::Impl {
    // One thing to draw, in the order of `order`, then of the scene.
    struct Item {
        enum class Kind : std::uint8_t { Sprite, Particles, Image, Text };
        int order;
        std::uint32_t sequence;
        Object* object;
        Kind kind;
    };

    Impl() = default;
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Builds what every renderer needs once SDL's renderer is there.
    void start();
    // Follows the output's size (a resized window) to the game view.
    void layout();
    // A window shown through a surface: draws into a new one of w x h,
    // keeping the one it had if that cannot be made.
    bool makeTarget(int w, int h);
    // Puts what was drawn into `target` on the window, enlarged to `shown`.
    void show();
    Vec2 screenPoint(float windowX, float windowY) const;
    void toggleFullscreen();
    // Puts a window opened to fit its display inside the usable area again
    // once the window manager's frame round it is known, until the player
    // sizes it themselves.
    void fitFrame();
    void follow(Input& input, Input::Kind kind, Vec2 point, bool down);
    void dropFinger(Input& input);
    // Game controllers: plugged in, pulled out, pressed, pushed.
    void startPads();
    void padEvent(const SDL_Event& e, Input& input);
    void closePads();

    void drawWorld(const Item& item);
    // Where an object of the world is drawn in the view.
    render::Frame worldFrame(const Object& o) const;
    // Whether the first of `items` is an opaque picture over the whole view.
    bool coversView(const std::vector<Item>& items);
    void drawWidget(const Item& item);
    void drawGui(const Gui& gui);
    void drawKeyFinger();
    void drawParticles(const Object& o, bool inCanvas);
    void drawPicture(const PictureRef& picture, const render::Frame& frame, float w, float h,
                     FillMethod method, float fill, Colour colour);
    // An upright rectangle of one colour, `w` x `h` local units about the
    // frame's origin; false if it is turned and needs the texture.
    bool fillSolid(const render::Frame& frame, float w, float h, SDL_Color colour);
    // An upright raster drawn over `box` at nearly its own size is drawn at
    // exactly that size, its corner on a whole pixel.
    static render::Frame onWholePixels(const render::Frame& frame, render::Box box, int rasterW,
                                       int rasterH);
    void note(const render::Frame& frame, float w, float h);
    // A label's raster, and where its words lie in it (`box`).
    void noteText(const render::Frame& frame, render::Box raster, render::Box box, float letterPx,
                  const Object* label);
    // The pixels SDL's software renderer draws into, if that is what draws.
    SDL_Surface* softwareSurface() const;
    // The game's view as drawn so far, read back as RGB; null when it cannot be read.
    render::SurfacePtr readView();

    SDL_Window* window = nullptr;
    // What SDL's renderer draws into when it is a surface of our own:
    // off-screen, or a window drawn in software and shown through one.
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool throughSurface = false;
    bool videoStarted = false;
    // Where the window stood before it went full screen, to go back to.
    std::optional<SDL_Rect> windowedRect;
#ifdef __EMSCRIPTEN__
    // The browser's full screen: what the game asked for, and what the page
    // was when last seen (the browser grants it later, and leaves it on its
    // own Escape).
    bool browserFullWanted = false;
    bool browserFullSeen = false;
    bool browserLeftFullscreen();
#endif
    // While set, the window is where it was placed to fit its display, the
    // frame round it taken as `frameFitted`.
    std::optional<SDL_Rect> fitted;
    render::WindowFrame frameFitted;
    // The icon on its way to the window.
    std::optional<render::WindowIcon> icon;
    bool software = false;       // SDL's software renderer, drawing into `target` or the window
    SDL_Rect view{0, 0, 1, 1};   // where the game view is drawn, in the renderer's pixels
    SDL_Rect shown{0, 0, 1, 1};  // where it is seen, in the window's (or the view itself)
    render::ViewScaler scaler;
    render::ViewChanges changes;  // of an enlarged view
    std::vector<SDL_Rect> sent;
    bool barsShown = false;         // laid round `shown` in the window's pixels
    SDL_Surface* barsOn = nullptr;  // the window surface they were laid on
    std::unique_ptr<render::TextureCache> textures;
    std::unique_ptr<render::TextCache> texts;
    std::optional<render::Painter> painter;

    // The frame being drawn, its camera sized to the view.
    Camera camera;
    std::vector<Item> worldItems, widgetItems;
    std::vector<std::size_t> guiOrder;
    std::vector<Item> photoItems;
    // Drawing a photo into a picture of its own, with the textures there are.
    bool photographing = false;
    bool recording = false;
    std::vector<Renderer::Drawn> drawn;

    // The finger: the mouse, or the first finger on a touch screen.
    bool mouseDown = false;
    std::optional<SDL_FingerID> finger;
    Vec2 lastPoint;
    bool backDown = false;
    bool padBackDown = false;
    // A tap of the back key shorter than a frame still counts for that frame.
    bool backTapped = false;
    bool cursorVisible = true;

    bool presented = false;  // a frame has gone to the screen
    bool padsTried = false;
    bool padsStarted = false;
    std::vector<SDL_GameController*> pads;
    Vec2 stick;  // the left stick as SDL reports it, each axis -1 to 1, y down
    // The keys' pointer and its pictures, up and pressed, loaded the first
    // time it shows.
    const KeyFinger* keyFinger = nullptr;
    std::filesystem::path artFolder;
    PictureRef keyPointer[2];
    bool keyPointerLoaded = false;
};

}  // namespace frock
