#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/scene/Picture.h"
#include "platform/render/RenderPicture.h"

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

    // The texture for `picture` drawn over w x h pixels; null if it cannot
    // be drawn (the reason is told once).
    SDL_Texture* get(const Picture& picture, float w, float h);
    void endFrame() { ++frame_; }

  private:
    struct Entry {
        RasterSize size;
        SDL_Texture* texture = nullptr;  // null: rasterising failed, not retried
        std::uint64_t lastUsed = 0;
        std::weak_ptr<void> owner;
        std::size_t bytes() const { return static_cast<std::size_t>(size.w) * size.h * 4; }
    };

    SDL_Texture* upload(PictureData& data, const Picture& picture, RasterSize size);
    void add(std::uint64_t id, Entry entry);
    void dropDead();
    void evictTo(std::size_t bytes, std::size_t count);

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, std::vector<Entry>> entries_;
    std::size_t bytes_ = 0;
    std::size_t count_ = 0;
    std::uint64_t frame_ = 1;
};

}  // namespace frock::render
