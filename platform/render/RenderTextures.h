#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderPicture.h"
#include "platform/scene/Picture.h"

namespace frock::render {

// One renderer's textures of pictures, per drawn size. Textures belong to a
// renderer, so two renderers (a window and an off-screen one) each keep
// their own. Least recently drawn textures go first once over budget.
class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A raster of one colour all over (a fader, a backdrop) is drawn as a
    // filled rectangle, which costs a fraction of stretching a texture.
    // An opaque raster is copied without blending when drawn at full
    // opacity, which in software costs a fifth as much.
    struct Found {
        SDL_Texture* texture = nullptr;
        const SDL_Color* solid = nullptr;
        bool opaque = false;
        int w = 0, h = 0;  // the raster's pixels
    };

    // The texture for `picture` drawn over w x h pixels; null if it cannot
    // be drawn (the reason is told once).
    Found get(const Picture& picture, float w, float h);
    void endFrame() { ++frame_; }

  private:
    struct Entry {
        RasterSize size;
        SDL_Texture* texture = nullptr;  // null: rasterising failed, not retried
        bool solid = false;
        bool opaque = false;           // no pixel lets anything through
        SDL_Color colour{0, 0, 0, 0};  // every pixel's, when solid
        std::uint64_t lastUsed = 0;
        std::weak_ptr<void> owner;
        std::size_t bytes() const { return static_cast<std::size_t>(size.w) * size.h * 4; }
    };

    Found upload(PictureData& data, const Picture& picture, RasterSize size, SurfacePtr surface);
    Found found(const Entry& e) const;
    Entry& add(std::uint64_t id, Entry entry);
    void release(Entry& e);
    void dropDead();
    void evictTo(std::size_t bytes, std::size_t count);

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, std::vector<Entry>> entries_;
    std::size_t bytes_ = 0;
    std::size_t count_ = 0;
    std::uint64_t frame_ = 1;
};

// Whether every pixel of a 32-bit raster is the same, and which colour.
bool solidColour(const SDL_Surface& surface, SDL_Color& colour);
// Whether every pixel of a 32-bit raster with alpha is fully opaque.
bool opaqueAll(const SDL_Surface& surface);

}  // namespace frock::render
