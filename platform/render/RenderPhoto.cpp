/*
 * Draws chosen objects and their children into an off-screen texture with the renderer's own world
 * drawing, and turns pixels into PNG bytes in memory. A photo first gathers what to draw and the
 * bounds it covers, then fits a camera round those bounds, draws, reads the pixels back and
 * restores the view and camera it borrowed. Both PNG functions end in the same encoder, which has
 * SDL_image write to a stream that appends to a vector. A failure gives an empty result, with the
 * reason in `error` when the caller passed one.
 */
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/RenderPicture.h"
#include "platform/render/RendererImpl.h"
#include "platform/scene/Object.h"

namespace frock {

namespace {

// Room left round the subject, as a share of the view's height.
constexpr float kMargin = 0.08f;

// Starts inside out, so the first point added sets both ends and a box given no point counts as
// empty. A single point is not empty, though its width and height are zero.
struct Bounds {
    float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
    bool empty() const { return x1 < x0 || y1 < y0; }
    void add(Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

// All four corners are taken, since on a turned object any of them may be the outermost. A size of
// 2 x 1 gives local corners at x = -1 and 1, y = -0.5 and 0.5.
void addCorners(Bounds& b, const Object& o, Vec2 size) {
    const float w = size.x / 2, h = size.y / 2;
    for (const Vec2 c : {Vec2{-w, -h}, Vec2{w, -h}, Vec2{w, h}, Vec2{-w, h}}) b.add(o.toWorld(c));
}

Sint64 growingSize(SDL_RWops* rw) {
    return static_cast<Sint64>(
        static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
}
// The stream only grows at its end, so a seek is refused and the encoder has to write front to
// back.
Sint64 growingSeek(SDL_RWops*, Sint64, int) {
    return -1;
}
size_t growingRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
// Returns the number of items, not bytes, as SDL expects: a smaller number would read as a failed
// write.
size_t growingWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}
// Frees the stream alone; the vector belongs to encodeSurface.
int growingClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

std::vector<unsigned char> encodeSurface(SDL_Surface& shot, std::string* error) {
    std::vector<unsigned char> png;
    SDL_RWops* rw = SDL_AllocRW();
    bool ok = rw != nullptr;
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->size = growingSize;
        rw->seek = growingSeek;
        rw->read = growingRead;
        rw->write = growingWrite;
        rw->close = growingClose;
        rw->hidden.unknown.data1 = &png;
        // The 1 has SDL_image close the stream when done, which frees it through growingClose, so
        // it must not be freed again here.
        ok = IMG_SavePNG_RW(&shot, rw, 1) == 0;
    }
    if (!ok) {
        if (error) *error = SDL_GetError();
        // Half-written bytes are dropped, so that an empty vector means failure.
        png.clear();
    }
    return png;
}

}  // namespace

std::optional<RgbPixels> Renderer::photograph(const std::vector<const Object*>& subjects,
                                              Colour background, int w, int h, std::string* error) {
    Impl& m = *impl_;
    const auto fail = [&](const std::string& why) -> std::optional<RgbPixels> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::vector<Impl::Item>& items = m.photoItems;
    items.clear();
    // What of the subject is drawn in the world: shown objects with a
    // picture that is not fully transparent. Widgets of a canvas belong to
    // the screen, not to the subject.
    Bounds bounds;
    std::uint32_t sequence = 0;
    using Kind = Impl::Item::Kind;
    // The lambda is handed itself so it can recurse. A hidden object ends the walk for its whole
    // branch, while a fully transparent one is skipped but its children are still visited.
    const auto gather = [&](const auto& self, const Object& o) -> void {
        if (!o.active() || o.inCanvas()) return;
        auto* drawn = const_cast<Object*>(&o);
        if (o.sprite && o.sprite->picture && o.sprite->colour.a > 0) {
            items.push_back({o.sprite->order, sequence++, drawn, Kind::Sprite});
            addCorners(bounds, o, o.sprite->size);
        }
        if (o.image && o.image->picture && o.image->colour.a > 0) {
            items.push_back({o.image->order, sequence++, drawn, Kind::Image});
            addCorners(bounds, o, o.image->size);
        }
        if (o.particles && !o.particles->live.empty())
            items.push_back({o.particles->order, sequence++, drawn, Kind::Particles});
        for (const Object* child : o.children()) self(self, *child);
    };
    for (const Object* o : subjects)
        if (o) gather(gather, *o);
    // Particles add nothing to the bounds, so a subject made of particles alone ends here too.
    if (bounds.empty()) return fail("nothing to photograph");

    // Drawn into a picture of its own, so the view keeps the frame it shows.
    SDL_Texture* target =
        SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target || SDL_SetRenderTarget(m.renderer, target) != 0) {
        if (target) SDL_DestroyTexture(target);
        return fail("no picture of " + std::to_string(w) + " x " + std::to_string(h) +
                    " to draw a photo in: " + SDL_GetError());
    }
    const SDL_Rect view = m.view;
    m.view = {0, 0, w, h};
    m.photographing = true;
    SDL_RenderSetViewport(m.renderer, nullptr);
    SDL_RenderSetClipRect(m.renderer, nullptr);
    const SDL_Color bg = render::toSdl(background);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(m.renderer);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);

    Camera framed;
    framed.aspect = static_cast<float>(w) / static_cast<float>(h);
    const float halfW = (bounds.x1 - bounds.x0) / 2, halfH = (bounds.y1 - bounds.y0) / 2;
    // The size is half the view's height in world units, so the half width is divided by the
    // aspect to compare. Bounds of 4 x 2 in a square photo give max(1, 2) / 0.84, about 2.38,
    // leaving 0.38 of the 4.76 height on each side, which is the 8% margin. The 0.01 keeps a
    // subject without extent from giving a size of zero.
    framed.size = std::max({halfH, halfW / framed.aspect, 0.01f}) / (1 - 2 * kMargin);
    framed.position = {bounds.x0 + halfW, bounds.y0 + halfH, -10};
    framed.background = background;
    const Camera shown = m.camera;
    m.camera = framed;
    m.camera.setScreen(w, h);
    // std::sort does not keep equal items in place; the sequence number does, so at equal order a
    // parent is drawn before its children.
    std::sort(items.begin(), items.end(), [](const Impl::Item& a, const Impl::Item& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    const bool recording = m.recording;
    m.recording = false;
    for (const Impl::Item& item : items) m.drawWorld(item);
    m.recording = recording;

    RgbPixels out;
    out.w = w;
    out.h = h;
    out.bytes.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    // Read while the texture is still the render target. Rows are packed at w * 3 bytes, the
    // layout encodePng expects.
    const bool read = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGB24,
                                           out.bytes.data(), w * 3) == 0;
    // Copied before the SDL calls below can replace the message.
    const std::string why = read ? std::string() : SDL_GetError();
    SDL_SetRenderTarget(m.renderer, nullptr);
    SDL_DestroyTexture(target);
    m.photographing = false;
    m.view = view;
    m.camera = shown;
    if (!read) return fail("the photo could not be read back: " + why);
    return out;
}

std::vector<unsigned char> encodePng(const RgbPixels& pixels, std::string* error) {
    // The surface borrows the pixels' memory without copying it, so `pixels` must outlive it and
    // hold w * h * 3 bytes.
    render::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(pixels.bytes.data()), pixels.w, pixels.h, 24, pixels.w * 3,
        SDL_PIXELFORMAT_RGB24));
    if (!surface) {
        if (error) *error = SDL_GetError();
        return {};
    }
    return encodeSurface(*surface, error);
}

std::vector<unsigned char> Renderer::encodeView(std::string* error) {
    render::SurfacePtr shot = impl_->readView();
    if (!shot) {
        if (error) *error = SDL_GetError();
        return {};
    }
    return encodeSurface(*shot, error);
}

}  // namespace frock
