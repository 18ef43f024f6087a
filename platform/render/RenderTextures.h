#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderPicture.h"
#include "platform/scene/Picture.h"

namespace frock::render {

// Makes rasters a window asked for, one after another, while the window
// draws another size of the same picture meanwhile.
class RasterWorker {
  public:
    RasterWorker();
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;
    // `owner` holds the picture's data while the job waits or runs.
    void request(std::weak_ptr<void> owner, RasterSize size);

  private:
    void run();
    struct Job {
        std::weak_ptr<void> owner;
        RasterSize size;
    };
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Job> jobs_;
    bool stop_ = false;
    std::thread thread_;
};

// One renderer's textures of pictures, per drawn size. Textures belong to a
// renderer, so two renderers (a window and an off-screen one) each keep
// their own. Least recently drawn textures go first once over budget.
class TextureCache {
  public:
    // With `meanwhile` (a window, where a stalled frame shows), a picture
    // drawn at a new size (a camera zooming) is drawn from the texture it
    // has, stretched, until a worker has made the new raster, and a frame
    // uploads at most one such raster.
    explicit TextureCache(SDL_Renderer* renderer, bool meanwhile = false);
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
    // The texture already made for `picture` nearest in size to w x h,
    // drawn scaled; one is made only when there is none. A photo of what
    // is on screen costs no rasterising this way.
    Found nearest(const Picture& picture, float w, float h);
    // A copy of a texture of this cache mirrored by `flip` and tinted by
    // `tint`, made the first time it is asked for and kept with it: SDL's
    // software renderer copies it upright and untinted in its fastest path,
    // where the original drawn mirrored takes its triangle path and drawn
    // tinted its slowest blit. Null if none can be made.
    SDL_Texture* variant(SDL_Texture* texture, SDL_RendererFlip flip, SDL_Color tint);
    // The textures of pictures nobody holds any more go here, not at the
    // next upload: the scene that left frees its textures before the loading
    // worker makes the next scene's rasters, whether or not anything new is
    // drawn meanwhile.
    void endFrame();
    // What the textures and their copies take, in bytes.
    std::size_t heldBytes() const { return bytes_; }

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
    // Asks the worker for the size and gives the texture nearest to it, or
    // nothing when the picture has none yet.
    Entry* meanwhile(const Picture& picture, std::vector<Entry>* list, RasterSize want);
    Found found(const Entry& e) const;
    Entry& add(std::uint64_t id, Entry entry);
    void release(Entry& e);
    void dropDead();
    void evictTo(std::size_t bytes, std::size_t count);

    struct Variant {
        SDL_RendererFlip flip;
        SDL_Color tint;
        SDL_Texture* texture;
    };

    SDL_Renderer* renderer_;
    std::unique_ptr<RasterWorker> worker_;  // only with `meanwhile`
    struct Asked {
        std::uint64_t id;
        RasterSize size;
    };
    std::vector<Asked> asked_;    // sizes the worker is making
    bool uploadedLater_ = false;  // a raster a texture stood in for, this frame
    std::unordered_map<std::uint64_t, std::vector<Entry>> entries_;
    // By the texture they copy; they go with it.
    std::unordered_map<SDL_Texture*, std::vector<Variant>> variants_;
    std::size_t bytes_ = 0;
    std::size_t count_ = 0;
    std::uint64_t frame_ = 1;
};

// Whether every pixel of a 32-bit raster is the same, and which colour.
bool solidColour(const SDL_Surface& surface, SDL_Color& colour);
// Whether every pixel of a 32-bit raster with alpha is fully opaque.
bool opaqueAll(const SDL_Surface& surface);

}  // namespace frock::render
