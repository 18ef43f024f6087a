#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/render/Gui.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Picture.h"

namespace frock {

class KeyFinger;
class Object;
class World;
struct LoadedScene;

// What the window reports back each frame.
struct WindowEvents {
    bool quit = false;
    bool backHeld = false;
    bool fullscreenToggled = false;  // by the player's keys (F11, Alt+Enter)
};

// The window to open.
struct WindowRequest {
    int width = 1200, height = 800;  // used unless it fits the display
    // The largest 3:2 window the display's usable area holds, and no larger
    // than its screen: the size a family's game opens at.
    bool fitDisplay = false;
    bool fullscreen = false;
};

// Pixels of three bytes, red, green and blue, row after row.
struct RgbPixels {
    int w = 0, h = 0;
    std::vector<unsigned char> bytes;
};
// The bytes of a PNG file of them; empty, with SDL's reason in `error`, if
// they cannot be encoded. Safe on a worker thread.
std::vector<unsigned char> encodePng(const RgbPixels& pixels, std::string* error);

// Draws the world and the interface with SDL's renderer: into a resizable
// window that letterboxes the 3:2 game view, or into an off-screen surface
// with the software renderer (headless screenshots).
class Renderer {
  public:
    static std::unique_ptr<Renderer> createWindow(const std::string& title,
                                                  const WindowRequest& request);
    static std::unique_ptr<Renderer> createWindow(const std::string& title, int width, int height) {
        return createWindow(title, WindowRequest{width, height, false, false});
    }
    static std::unique_ptr<Renderer> createOffscreen(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Size of the 3:2 game view in pixels (the camera's screen).
    int viewWidth() const;
    int viewHeight() const;

    // Reads window events: pointer (as game-view screen points, y up) into
    // `input`, the back key, resize, fullscreen toggle (F11 / Alt+Enter).
    WindowEvents pollEvents(Input& input);
    // Whether the window covers its screen; a change goes back, when left, to
    // where the window stood.
    bool fullscreen() const;
    void setFullscreen(bool on);
    void setCursorVisible(bool visible);
    // Gives a window the picture file as its icon, a few frames later
    // (drawn on a worker); a file that cannot be drawn is reported and the
    // window keeps SDL's. Nothing for an off-screen renderer.
    void setIcon(const std::filesystem::path& art);

    // Draws one frame: background, sprites and particles by order, canvas
    // widgets, then the immediate-mode commands (lower depth in front),
    // then `overlay` (the advertising service's own drawing).
    void draw(World& world, const Camera& camera, const Gui& gui,
              const std::function<void(Renderer&)>& overlay = {});
    void present();
    // Every draw ends with the keys' pointer while it shows, over everything,
    // drawn from `artFolder`'s key_pointer pictures.
    void followKeyFinger(const KeyFinger& finger, const std::filesystem::path& artFolder);
    // The game view as the last draw left it; call it before present.
    bool saveScreenshot(const std::filesystem::path& file);
    // A photo (RenderPhoto.cpp): only the subjects and what hangs under
    // them, in the world, framed to fill most of a w x h picture on a plain
    // `background`, drawn aside with the pictures this renderer already has
    // (scaled where the photo's size differs), so the view keeps its frame
    // and nothing is rasterised anew. Nothing, with `error` saying why, if
    // none of them would show or the picture cannot be drawn.
    std::optional<RgbPixels> photograph(const std::vector<const Object*>& subjects,
                                        Colour background, int w, int h, std::string* error);
    // The game view as the bytes of a PNG file; empty, with SDL's reason in
    // `error`, if it cannot be encoded.
    std::vector<unsigned char> encodeView(std::string* error);

    // For overlays: a picture over a rectangle of the game view, top-left
    // origin, in pixels; and a filled rounded-ish rectangle.
    void drawPicture(const PictureRef& picture, float x, float y, float w, float h, Colour tint);
    void fillRect(float x, float y, float w, float h, Colour colour);
    void drawText(const std::string& text, float x, float y, float height, Colour colour);

    // One picture, label or particle the last draw put on screen: its size
    // in pixels and its turn. Kept only while asked for, so the benchmark's
    // floor can draw the same.
    struct Drawn {
        float w = 0, h = 0, degrees = 0;
        bool opaque = false;  // copied, not blended
        // A label's words as shown: the upright rectangle they cover (view
        // pixels from the top-left) and their letter height in pixels; the
        // label's object when it lies on a canvas, null for an overlay's.
        bool text = false;
        float left = 0, top = 0, right = 0, bottom = 0, letterPx = 0;
        const Object* label = nullptr;
    };
    void recordDrawn(bool on);
    const std::vector<Drawn>& drawn() const;
    // Labels rendered anew so far (new words, size or colour), the only
    // drawing that may allocate once a scene's pictures are up.
    std::uint64_t labelsRendered() const;

  private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Reads a picture file's natural size and prepares it for drawing; safe
// from a worker thread. Null with `error` set if the file is missing or
// not a picture.
PictureRef loadPicture(const std::filesystem::path& file, const std::string& name,
                       std::string* error);
// The same for a picture file's bytes, read by a caller that reads it its
// own way; `file` names it in the error.
PictureRef pictureFromBytes(std::vector<unsigned char> bytes, const std::filesystem::path& file,
                            const std::string& name, std::string* error);

// Rasterises a picture for drawing over about width x height pixels ahead
// of time, on a worker thread, so the main thread only uploads it the first
// time it is drawn near that size.
void prerasterise(const PictureRef& picture, int width, int height);
// Rasters made ahead for `picture` that no renderer has taken yet.
std::size_t rastersAhead(const PictureRef& picture);
// Rasterises every picture of a scene not yet on screen at the size a view
// of viewW x viewH pixels will draw it, hidden objects' and animation
// frames included; for the worker that loads the scene.
void prerasteriseScene(const LoadedScene& scene, int viewW, int viewH);

}  // namespace frock
