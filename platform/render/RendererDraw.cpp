#include <algorithm>
#include <cmath>

#include "platform/base/Math.h"
#include "platform/render/RenderFill.h"
#include "platform/render/RendererImpl.h"
#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace frock {

namespace {

constexpr float kSquashed = 0.9f;  // a button under the finger
// The last part of a particle's life in which it fades and shrinks.
constexpr float kParticleFade = 0.35f;

// A button that cannot be pressed looks it.
Colour greyedOut(Colour c) {
    const auto times = [](int v, float k) { return static_cast<int>(std::lround(v * k)); };
    return {times(c.r, 0.55f), times(c.g, 0.55f), times(c.b, 0.55f), times(c.a, 0.7f)};
}

}  // namespace

void Renderer::draw(World& world, const Camera& camera, const Gui& gui,
                    const std::function<void(Renderer&)>& overlay) {
    Impl& m = *impl_;
    m.layout();
    SDL_RenderSetViewport(m.renderer, nullptr);
    SDL_RenderSetClipRect(m.renderer, nullptr);
    // The bars only where the view leaves any: a window's own surface is
    // the view's size, and every pixel of it is drawn again below.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m.renderer, &outW, &outH);
    if (m.view.x > 0 || m.view.y > 0 || m.view.w < outW || m.view.h < outH) {
        SDL_SetRenderDrawColor(m.renderer, kBars.r, kBars.g, kBars.b, kBars.a);
        SDL_RenderClear(m.renderer);
    }
    SDL_RenderSetViewport(m.renderer, &m.view);
    const SDL_Rect inside{0, 0, m.view.w, m.view.h};
    SDL_RenderSetClipRect(m.renderer, &inside);

    m.camera = camera;
    m.camera.setScreen(m.view.w, m.view.h);

    using Kind = Impl::Item::Kind;
    m.worldItems.clear();
    m.widgetItems.clear();
    m.drawn.clear();
    std::uint32_t sequence = 0;
    world.forEach([&](Object& o) {
        if (!o.active()) return;
        const bool inCanvas = o.inCanvas();
        auto& items = inCanvas ? m.widgetItems : m.worldItems;
        if (!inCanvas && o.sprite) {
            auto& layer = o.sprite->overInterface ? m.widgetItems : m.worldItems;
            layer.push_back({o.sprite->order, sequence++, &o, Kind::Sprite});
        }
        // An image outside any canvas lies in the world among the sprites
        // (a cloth sheet that unrolls under the tools).
        if (o.image) items.push_back({o.image->order, sequence++, &o, Kind::Image});
        if (inCanvas && o.text) items.push_back({o.text->order, sequence++, &o, Kind::Text});
        if (o.particles && !o.particles->live.empty())
            items.push_back({o.particles->order, sequence++, &o, Kind::Particles});
    });
    const auto drawnBefore = [](const Impl::Item& a, const Impl::Item& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    };
    std::sort(m.worldItems.begin(), m.worldItems.end(), drawnBefore);
    std::sort(m.widgetItems.begin(), m.widgetItems.end(), drawnBefore);
    // Opaque over the whole view: copied, not blended, which in software is
    // the difference between a few milliseconds and a fraction of one; and
    // not drawn at all under a picture that covers it all.
    if (!m.coversView(m.worldItems)) {
        const SDL_Color bg = render::toSdl(camera.background);
        SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m.renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(m.renderer, nullptr);
        SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    }
    for (const Impl::Item& item : m.worldItems) m.drawWorld(item);
    for (const Impl::Item& item : m.widgetItems) {
        if (item.kind == Kind::Sprite)
            m.drawWorld(item);
        else
            m.drawWidget(item);
    }
    m.drawGui(gui);
    if (overlay) overlay(*this);
    m.drawKeyFinger();
    m.textures->endFrame();
    m.texts->endFrame();
}

bool Renderer::Impl::coversView(const std::vector<Item>& items) {
    if (items.empty() || items.front().kind == Item::Kind::Particles) return false;
    const Object& o = *items.front().object;
    const bool image = items.front().kind == Item::Kind::Image;
    const PictureRef& picture = image ? o.image->picture : o.sprite->picture;
    const Vec2 size = image ? o.image->size : o.sprite->size;
    const Colour colour = image ? o.image->colour : o.sprite->colour;
    if (!picture || colour.a < 255 || (image && o.image->method != FillMethod::None)) return false;
    const render::Frame frame = worldFrame(o);
    if (frame.ux.y != 0 || frame.uy.x != 0) return false;
    const render::TextureCache::Found found =
        textures->get(*picture, size.x * frame.pixelsPerUnitX(), size.y * frame.pixelsPerUnitY());
    if (!found.texture || !(found.opaque || (found.solid && found.solid->a == 255))) return false;
    const render::Frame placed =
        onWholePixels(frame, render::Box::centred(size.x, size.y), found.w, found.h);
    const SDL_FPoint p = placed.at(-size.x / 2, size.y / 2), q = placed.at(size.x / 2, -size.y / 2);
    return std::min(p.x, q.x) <= 0 && std::min(p.y, q.y) <= 0 &&
           std::max(p.x, q.x) >= static_cast<float>(view.w) &&
           std::max(p.y, q.y) >= static_cast<float>(view.h);
}

render::Frame Renderer::Impl::worldFrame(const Object& o) const {
    const Vec2 at = camera.worldToScreen(o.position());
    const float ppu = camera.pixelsPerUnit();
    const Vec2 scale = o.scale();
    return render::Frame::turned({at.x, static_cast<float>(view.h) - at.y}, o.rotation(),
                                 scale.x * ppu, scale.y * ppu);
}

void Renderer::Impl::drawWorld(const Item& item) {
    const Object& o = *item.object;
    if (item.kind == Item::Kind::Particles) {
        drawParticles(o, false);
        return;
    }
    const render::Frame frame = worldFrame(o);
    if (item.kind == Item::Kind::Image) {
        const Image& im = *o.image;
        drawPicture(im.picture, frame, im.size.x, im.size.y, im.method, im.fill(), im.colour);
        return;
    }
    const Sprite& s = *o.sprite;
    drawPicture(s.picture, frame, s.size.x, s.size.y, FillMethod::None, 1, s.colour);
}

void Renderer::Impl::drawWidget(const Item& item) {
    const Object& o = *item.object;
    if (item.kind == Item::Kind::Particles) {
        drawParticles(o, true);
        return;
    }
    // A pressed button shrinks about its centre and a button that cannot be
    // pressed is greyed, with everything laid out on it.
    Vec2 at = o.position().xy();
    float squash = 1;
    bool greyed = false;
    for (const Object* a = &o; a; a = a->parent()) {
        if (!a->button) continue;
        if (a->button->squash > 0) {
            const Vec2 centre = a->position().xy();
            at = centre + (at - centre) * kSquashed;
            squash *= kSquashed;
        }
        if (!a->button->interactable) greyed = true;
    }
    const float scaleFactor = o.canvasAbove()->scaleFactor;
    const Vec2 screen = camera.canvasToScreen(at, scaleFactor);
    const SDL_FPoint origin{screen.x, static_cast<float>(view.h) - screen.y};
    const float ppu = camera.canvasPixelsPerUnit(scaleFactor) * squash;
    const Vec2 scale = o.scale();

    if (item.kind == Item::Kind::Image) {
        const Image& im = *o.image;
        const render::Frame frame =
            render::Frame::turned(origin, o.rotation(), scale.x * ppu, scale.y * ppu);
        drawPicture(im.picture, frame, im.size.x, im.size.y, im.method, im.fill(),
                    greyed ? greyedOut(im.colour) : im.colour);
        return;
    }
    const Text& t = *o.text;
    const Colour colour = greyed ? greyedOut(t.colour) : t.colour;
    if (colour.a <= 0 || t.size <= 0) return;
    // Words read the right way round even on a mirrored object.
    const float kx = std::fabs(scale.x) * ppu, ky = std::fabs(scale.y) * ppu;
    const float wrapEm = t.box.x > 0 ? t.box.x / t.size : 0;
    const SDL_Color sdl = render::toSdl(colour);
    const render::TextCache::Rendered* r = texts->get(t.text, sdl, t.size * ky, wrapEm, t.align);
    if (!r) return;
    const float unit = t.size / r->px;  // canvas units a rendered pixel
    const float w = static_cast<float>(r->w) * unit, h = static_cast<float>(r->h) * unit;
    float x0 = -w / 2;
    if (t.align == Align::Left) x0 = -t.box.x / 2;
    if (t.align == Align::Right) x0 = t.box.x / 2 - w;
    const render::Box box{x0, -h / 2, x0 + w, h / 2};
    const render::Frame frame =
        onWholePixels(render::Frame::turned(origin, o.rotation(), kx, ky), box, r->w, r->h);
    // The words' own width, placed in the raster as the alignment puts them.
    const float wordsW = static_cast<float>(r->widest) * unit;
    float wx0 = x0 + (w - wordsW) / 2;
    if (t.align == Align::Left) wx0 = x0;
    if (t.align == Align::Right) wx0 = x0 + w - wordsW;
    noteText(frame, box, {wx0, box.y0, wx0 + wordsW, box.y1}, t.size * ky, &o);
    painter->quad(r->texture, frame, box, box, SDL_Color{255, 255, 255, sdl.a});
}

// Particles keep their own positions: world units, or canvas units for an
// effect laid out in a canvas.
void Renderer::Impl::drawParticles(const Object& o, bool inCanvas) {
    const ParticleEffect& fx = *o.particles;
    if (!fx.picture || fx.colour.a <= 0 || fx.size <= 0) return;
    const float scaleFactor = inCanvas ? o.canvasAbove()->scaleFactor : 1;
    const float ppu = inCanvas ? camera.canvasPixelsPerUnit(scaleFactor) : camera.pixelsPerUnit();
    const Vec2 natural = fx.picture->naturalSize;
    const float longest = std::max(natural.x, natural.y);
    const float w = longest > 0 ? fx.size * natural.x / longest : fx.size;
    const float h = longest > 0 ? fx.size * natural.y / longest : fx.size;
    // One raster at full size serves the whole burst as it shrinks.
    SDL_Texture* texture = (photographing ? textures->nearest(*fx.picture, w * ppu, h * ppu)
                                          : textures->get(*fx.picture, w * ppu, h * ppu))
                               .texture;
    if (!texture) return;
    for (const Particle& p : fx.live) {
        const float t = p.life > 0 ? p.age / p.life : 1;
        const float fade = std::clamp((1 - t) / kParticleFade, 0.0f, 1.0f);
        if (fade <= 0) continue;
        Colour c = fx.colour;
        c.a = static_cast<int>(std::lround(static_cast<float>(c.a) * fade));
        const Vec2 at = inCanvas ? camera.canvasToScreen(p.position, scaleFactor)
                                 : camera.worldToScreen({p.position.x, p.position.y, 0});
        const float k = ppu * (0.5f + 0.5f * fade);
        const render::Frame frame =
            render::Frame::turned({at.x, static_cast<float>(view.h) - at.y}, p.angle, k, k);
        note(frame, w, h);
        painter->picture(texture, frame, w, h, FillMethod::None, 1, render::toSdl(c));
    }
}

// Lower depth is in front, so the deepest goes first; equal depths keep the
// order they were asked in.
void Renderer::Impl::drawGui(const Gui& gui) {
    const auto& commands = gui.commands();
    guiOrder.clear();
    for (std::size_t i = 0; i < commands.size(); ++i) guiOrder.push_back(i);
    std::sort(guiOrder.begin(), guiOrder.end(), [&](std::size_t a, std::size_t b) {
        return commands[a].depth != commands[b].depth ? commands[a].depth > commands[b].depth
                                                      : a < b;
    });
    // The interface thinks in the camera's screen, which the engine keeps to
    // this view; should they ever differ, it still lands where it was meant.
    const float gx = gui.screenWidth() > 0 ? static_cast<float>(view.w) / gui.screenWidth() : 1;
    const float gy = gui.screenHeight() > 0 ? static_cast<float>(view.h) / gui.screenHeight() : 1;
    for (std::size_t i : guiOrder) {
        const Gui::Command& c = commands[i];
        const render::Frame frame =
            render::Frame::turned({(c.x + c.w / 2) * gx, (c.y + c.h / 2) * gy}, 0, gx, gy);
        drawPicture(c.picture, frame, c.w, c.h, FillMethod::None, 1, c.tint);
    }
}

void Renderer::Impl::drawPicture(const PictureRef& picture, const render::Frame& frame, float w,
                                 float h, FillMethod method, float fill, Colour colour) {
    if (!picture || colour.a <= 0) return;
    if (method != FillMethod::None && fill <= 0) return;
    const float px = w * frame.pixelsPerUnitX(), py = h * frame.pixelsPerUnitY();
    const render::TextureCache::Found found =
        photographing ? textures->nearest(*picture, px, py) : textures->get(*picture, px, py);
    if (!found.texture) return;
    note(frame, w, h);
    SDL_Color tint = render::toSdl(colour);
    if (found.solid && method == FillMethod::None) {
        const auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>(a * b / 255); };
        const SDL_Color c{times(found.solid->r, tint.r), times(found.solid->g, tint.g),
                          times(found.solid->b, tint.b), times(found.solid->a, tint.a)};
        if (fillSolid(frame, w, h, c)) return;
    }
    // Mirrored or tinted, a copy made once that is so already is drawn
    // upright and untinted instead: the box is centred, so mirroring it
    // about its centre is turning the frame's axes round. Only a whole
    // picture: a fill reveals one side of it, which a mirror would swap.
    SDL_Texture* texture = found.texture;
    render::Frame placed = frame;
    const bool upright = frame.ux.y == 0 && frame.uy.x == 0;
    const int flip = (upright && frame.ux.x < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                     (upright && frame.uy.y > 0 ? SDL_FLIP_VERTICAL : 0);
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    if (method == FillMethod::None && (flip != 0 || tinted)) {
        const SDL_Color rgb{tint.r, tint.g, tint.b, 255};
        if (SDL_Texture* v =
                textures->variant(found.texture, static_cast<SDL_RendererFlip>(flip), rgb)) {
            texture = v;
            if (flip != 0) {
                placed.ux.x = std::fabs(frame.ux.x);
                placed.uy.y = -std::fabs(frame.uy.y);
            }
            tint = {255, 255, 255, tint.a};
        }
    }
    const bool copied = found.opaque && tint.a == 255;
    if (copied && recording) drawn.back().opaque = true;
    if (copied) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    painter->picture(texture, onWholePixels(placed, render::Box::centred(w, h), found.w, found.h),
                     w, h, method, fill, tint);
    if (copied) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

// A raster within a pixel or two of the size it is drawn at is drawn at its
// own size on whole pixels: SDL's software renderer then copies its rows as
// they are, where stretching it by that pixel costs a scaled blit through a
// temporary surface every frame.
render::Frame Renderer::Impl::onWholePixels(const render::Frame& frame, render::Box box,
                                            int rasterW, int rasterH) {
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    if (frame.ux.y != 0 || frame.uy.x != 0 || w <= 0 || h <= 0) return frame;
    const auto tw = static_cast<float>(rasterW), th = static_cast<float>(rasterH);
    if (!render::nearlySame(tw, std::fabs(frame.ux.x) * w) ||
        !render::nearlySame(th, std::fabs(frame.uy.y) * h))
        return frame;
    render::Frame snapped = frame;
    snapped.ux.x = std::copysign(tw / w, frame.ux.x);
    snapped.uy.y = std::copysign(th / h, frame.uy.y);
    const SDL_FPoint p = snapped.at(box.x0, box.y1), q = snapped.at(box.x1, box.y0);
    const float left = std::min(p.x, q.x), top = std::min(p.y, q.y);
    snapped.origin.x += std::round(left) - left;
    snapped.origin.y += std::round(top) - top;
    return snapped;
}

void Renderer::Impl::note(const render::Frame& frame, float w, float h) {
    if (!recording) return;
    drawn.push_back({w * frame.pixelsPerUnitX(), h * frame.pixelsPerUnitY(),
                     degrees(std::atan2(-frame.ux.y, frame.ux.x))});
}

void Renderer::Impl::noteText(const render::Frame& frame, render::Box raster, render::Box box,
                              float letterPx, const Object* label) {
    if (!recording) return;
    note(frame, raster.x1 - raster.x0, raster.y1 - raster.y0);
    Renderer::Drawn& d = drawn.back();
    const SDL_FPoint corners[] = {frame.at(box.x0, box.y0), frame.at(box.x1, box.y0),
                                  frame.at(box.x0, box.y1), frame.at(box.x1, box.y1)};
    d.text = true;
    d.left = d.right = corners[0].x;
    d.top = d.bottom = corners[0].y;
    for (const SDL_FPoint& c : corners) {
        d.left = std::min(d.left, c.x);
        d.right = std::max(d.right, c.x);
        d.top = std::min(d.top, c.y);
        d.bottom = std::max(d.bottom, c.y);
    }
    d.letterPx = letterPx;
    d.label = label;
}

bool Renderer::Impl::fillSolid(const render::Frame& frame, float w, float h, SDL_Color colour) {
    if (frame.ux.y != 0 || frame.uy.x != 0) return false;
    if (colour.a == 0) return true;
    const SDL_FPoint p = frame.at(-w / 2, h / 2), q = frame.at(w / 2, -h / 2);
    const auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    const int x0 = px(std::min(p.x, q.x)), x1 = px(std::max(p.x, q.x));
    const int y0 = px(std::min(p.y, q.y)), y1 = px(std::max(p.y, q.y));
    if (x1 <= x0 || y1 <= y0) return true;
    SDL_Surface* surface = colour.a < 255 ? softwareSurface() : nullptr;
    if (surface && surface->format->BytesPerPixel == 4) {
        // What SDL has queued lands first; the rectangle keeps to the view.
        SDL_RenderFlush(renderer);
        SDL_Rect rect{view.x + x0, view.y + y0, x1 - x0, y1 - y0}, cut;
        if (SDL_IntersectRect(&rect, &view, &cut)) render::blendColour(*surface, cut, colour);
        return true;
    }
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    if (colour.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(renderer, &rect);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

void Renderer::recordDrawn(bool on) {
    impl_->recording = on;
    if (!on) impl_->drawn.clear();
}

const std::vector<Renderer::Drawn>& Renderer::drawn() const {
    return impl_->drawn;
}

std::uint64_t Renderer::labelsRendered() const {
    return impl_->texts->rendered();
}

}  // namespace frock
