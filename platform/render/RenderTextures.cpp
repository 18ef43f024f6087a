/*
 * Keeps a renderer's textures of pictures within a budget, each made at about the pixel size it is
 * drawn at. A draw goes through get, which settles for an existing texture where it can and
 * otherwise passes a raster to upload, which makes the texture and files it through add, evicting
 * older ones first. With a worker, a new size is queued while a stretched texture stands in, and a
 * later get collects the raster through takeAhead. The frame counter ties this together: draws
 * stamp entries with it and eviction spares the current stamp, so endFrame has to follow each
 * frame.
 */
#include "platform/render/RenderTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace frock::render {

namespace {
// Generous for a 3:2 game drawn full screen, small next to what a phone has.
constexpr std::size_t kMaxBytes = std::size_t{256} << 20;
// Counts entries, failed ones included, but not mirrored or tinted copies, which weigh on the byte
// budget alone.
constexpr std::size_t kMaxTextures = 1024;
}  // namespace

#ifdef __EMSCRIPTEN__
// A page has no threads: the raster is made when it is asked for, in the
// frame that asks.
RasterWorker::RasterWorker() = default;

RasterWorker::~RasterWorker() = default;

void RasterWorker::request(std::weak_ptr<void> owner, RasterSize size) {
    if (const std::shared_ptr<void> data = owner.lock())
        rasteriseAhead(*static_cast<PictureData*>(data.get()), size, true);
}
#else
// The thread starts at once, so thread_ is declared last in the class: the mutex, queue and stop
// flag exist before run touches them.
RasterWorker::RasterWorker() : thread_([this] { run(); }) {}

// Jobs still queued are abandoned, but one being rasterised is finished before join returns.
RasterWorker::~RasterWorker() {
    {
        // Set under the lock, or run could test the flag, miss the notify and then sleep for ever,
        // hanging the join.
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void RasterWorker::request(std::weak_ptr<void> owner, RasterSize size) {
    {
        std::lock_guard lock(m_);
        jobs_.push_back({std::move(owner), size});
    }
    cv_.notify_all();
}

void RasterWorker::run() {
    std::unique_lock lock(m_);
    while (true) {
        cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked while rasterising, so that request never holds up a frame for the length of a
        // raster. The shared pointer below keeps the data alive meanwhile and is let go before the
        // lock is taken again.
        lock.unlock();
        // A picture no scene holds any more is not worth making.
        if (const std::shared_ptr<void> data = job.owner.lock())
            rasteriseAhead(*static_cast<PictureData*>(data.get()), job.size, true);
        lock.lock();
    }
}
#endif

TextureCache::TextureCache(SDL_Renderer* renderer, bool meanwhile) : renderer_(renderer) {
#ifndef __EMSCRIPTEN__
    // The browser gives the game one thread: each size is made as it is drawn.
    if (meanwhile) worker_ = std::make_unique<RasterWorker>();
#else
    (void)meanwhile;
#endif
}

TextureCache::~TextureCache() {
    // The worker ends first: it may be making a raster for this cache.
    worker_.reset();
    for (auto& [id, list] : entries_)
        for (Entry& e : list) release(e);
    // Releasing an entry has already freed its copies; this frees those listed under a texture no
    // entry holds.
    for (auto& [texture, made] : variants_)
        for (const Variant& v : made) SDL_DestroyTexture(v.texture);
}

// Frees the texture and its copies but leaves the entry in its list. The caller takes the entry's
// own bytes off bytes_ and lowers count_; only the copies' bytes are taken off here.
void TextureCache::release(Entry& e) {
    if (!e.texture) return;
    if (const auto it = variants_.find(e.texture); it != variants_.end()) {
        for (const Variant& v : it->second) {
            SDL_DestroyTexture(v.texture);
            // A copy has its original's width and height, so this takes off exactly what variant
            // added.
            bytes_ -= e.bytes();
        }
        variants_.erase(it);
    }
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
    if (const auto owner = e.owner.lock())
        noteDropped(*static_cast<PictureData*>(owner.get()), e.size);
}

// Compares raw pixel values, stopping at the first that differs; `colour` is written only when the
// answer is true. Empty surfaces are refused first because the first pixel is read
// unconditionally.
bool solidColour(const SDL_Surface& surface, SDL_Color& colour) {
    if (surface.format->BytesPerPixel != 4 || surface.w <= 0 || surface.h <= 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(surface.pixels);
    const Uint32 first = *reinterpret_cast<const Uint32*>(bytes);
    for (int y = 0; y < surface.h; ++y) {
        // Rows are stepped by pitch, which may be more than w * 4 bytes.
        const auto* row = reinterpret_cast<const Uint32*>(bytes + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            if (row[x] != first) return false;
    }
    SDL_GetRGBA(first, surface.format, &colour.r, &colour.g, &colour.b, &colour.a);
    return true;
}

bool opaqueAll(const SDL_Surface& surface) {
    const SDL_PixelFormat& f = *surface.format;
    if (f.BytesPerPixel != 4 || f.Amask == 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(bytes + y * surface.pitch);
        // ANDs a row's alpha bits together: with a mask of 0xFF000000, alphas of 0xFF and 0x80
        // leave 0x80000000, which is not the mask, so the raster is not opaque.
        Uint32 all = f.Amask;
        for (int x = 0; x < surface.w; ++x) all &= row[x];
        if (all != f.Amask) return false;
    }
    return true;
}

TextureCache::Found TextureCache::found(const Entry& e) const {
    // The solid colour is a pointer into the entry, good only until the picture's list changes.
    return {e.texture, e.solid ? &e.colour : nullptr, e.opaque, e.size.w, e.size.h};
}

// Tries the cheapest answer first: a texture of nearly this size, a raster made ahead, a close
// enough texture, the nearest one while the worker works, and last a raster made in this very
// frame.
TextureCache::Found TextureCache::get(const Picture& picture, float w, float h) {
    PictureData* data = dataOf(picture);
    if (!data) return {};
    const RasterSize want = rasterSizeFor(*data, w, h);
    if (want.empty()) return {};
    auto it = entries_.find(data->id);
    // The stamp also keeps the texture from being evicted for the rest of this frame.
    const auto use = [&](Entry& e) {
        e.lastUsed = frame_;
        return found(e);
    };
    if (it != entries_.end())
        for (Entry& e : it->second)
            if (nearlySame(e.size, want)) return use(e);
    // One made ahead for this very size beats stretching another; a size a
    // tween passes through is served by the nearest there is. With a texture
    // to stand in, a frame uploads one raster at most.
    std::vector<Entry>* list = it != entries_.end() ? &it->second : nullptr;
    // True once this frame has uploaded another size of some picture that already had an entry; a
    // raster that is ready then waits for a later frame.
    const bool standIn = worker_ && list && uploadedLater_;
    if (!standIn)
        if (SurfacePtr ahead = takeAhead(*data, want, true))
            return upload(*data, picture, want, std::move(ahead));
    if (list)
        for (Entry& e : *list)
            if (closeEnough(e.size, want)) return use(e);
    if (Entry* e = meanwhile(picture, list, want)) return use(*e);
    SurfacePtr surface = takeAhead(*data, want);
    // Reached when nothing can stand in. Should this give no surface either, upload files an entry
    // without a texture, which later calls find instead of trying again.
    if (!surface) surface = rasterise(*data, want);
    return upload(*data, picture, want, std::move(surface));
}

TextureCache::Entry* TextureCache::meanwhile(const Picture& picture, std::vector<Entry>* list,
                                             RasterSize want) {
    if (!worker_ || !list) return nullptr;
    // The nearest by how many times larger or smaller it is.
    const double wanted = static_cast<double>(want.w) * want.h;
    // A ratio of areas, the same for larger and smaller: for a wanted 300 x 200, both 150 x 100
    // and 600 x 400 are 4 apart, while 450 x 300 is 2.25 apart and wins.
    const auto apart = [&](const Entry& e) {
        const double have = static_cast<double>(e.size.w) * e.size.h;
        return std::max(have, wanted) / std::max(1.0, std::min(have, wanted));
    };
    Entry* nearest = nullptr;
    for (Entry& e : *list)
        if (e.texture && (!nearest || apart(e) < apart(*nearest))) nearest = &e;
    if (!nearest) return nullptr;
    const std::uint64_t id = dataOf(picture)->id;
    // The picture is drawn stretched frame after frame until its raster comes; without this check
    // each of those draws would queue the same job again.
    const bool asked = std::any_of(asked_.begin(), asked_.end(), [&](const Asked& a) {
        return a.id == id && nearlySame(a.size, want);
    });
    if (!asked) {
        asked_.push_back({id, want});
        worker_->request(picture.data, want);
    }
    return nearest;
}

TextureCache::Found TextureCache::nearest(const Picture& picture, float w, float h) {
    PictureData* data = dataOf(picture);
    const auto it = data ? entries_.find(data->id) : entries_.end();
    // Held to at least one pixel a side, so the division and logarithm below stay finite.
    const float want = std::max(w, 1.0f) * std::max(h, 1.0f);
    Entry* best = nullptr;
    float bestOff = std::numeric_limits<float>::max();
    if (it != entries_.end())
        for (Entry& e : it->second) {
            if (!e.texture) continue;
            const float have = static_cast<float>(e.size.w) * static_cast<float>(e.size.h);
            // The logarithm makes half and double the area equally far off.
            const float off = std::fabs(std::log(have / want));
            if (off < bestOff) {
                best = &e;
                bestOff = off;
            }
        }
    if (!best) return get(picture, w, h);
    best->lastUsed = frame_;
    return found(*best);
}

SDL_Texture* TextureCache::variant(SDL_Texture* texture, SDL_RendererFlip flip, SDL_Color tint) {
    // The list stays in the map even if no copy can be made; a failure is not remembered, so the
    // next call tries again.
    std::vector<Variant>& made = variants_[texture];
    for (const Variant& v : made)
        if (v.flip == flip && v.tint.r == tint.r && v.tint.g == tint.g && v.tint.b == tint.b &&
            v.tint.a == tint.a)
            return v.texture;
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0) return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    // Copied whole, alpha and all, as the tint makes it; the target drawn
    // into before is back afterwards with its view and clip.
    SDL_Texture* drawingInto = SDL_GetRenderTarget(renderer_);
    SDL_Rect viewport, clip;
    SDL_RenderGetViewport(renderer_, &viewport);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &clip);
    bool ok = SDL_SetRenderTarget(renderer_, copy) == 0;
    if (ok) {
        // Without blending, the copy takes the texture's own alpha times the tint instead of being
        // mixed with whatever the new target holds. A tint of 128 turns a channel of 200 into
        // about 100.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        ok = SDL_RenderCopyEx(renderer_, texture, nullptr, nullptr, 0, nullptr, flip) == 0;
        SDL_RenderFlush(renderer_);
        // Puts back the state upload gave the original, which is still drawn directly elsewhere.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderTarget(renderer_, drawingInto);
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (!ok) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    // Counted but not evicted for: the copy weighs on the budget when add next makes room.
    bytes_ += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    made.push_back({flip, tint, copy});
    return copy;
}

// Takes a null surface too, and files the failure under the size asked for, so that the same
// request finds it and the message is not repeated each frame.
TextureCache::Found TextureCache::upload(PictureData& data, const Picture& picture, RasterSize size,
                                         SurfacePtr surface) {
    SDL_Texture* texture =
        surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
        std::fprintf(stderr, "cannot draw the picture %s (%s) at %d x %d pixels: %s\n",
                     picture.name.c_str(), picture.path.c_str(), size.w, size.h, SDL_GetError());
    }
    Entry e;
    // The surface's real size keeps the byte count true to the texture.
    e.size = surface ? RasterSize{surface->w, surface->h} : size;
    e.texture = texture;
    e.solid = texture && solidColour(*surface, e.colour);
    e.opaque = texture && opaqueAll(*surface);
    if (texture) noteUploaded(data, e.size);
    // Has to run before add, after which the picture's list would never be empty. Requests are
    // matched by the size asked for, not the surface's, as that is what asked_ holds.
    if (worker_) {
        // What the worker was asked for is here; the next may stand in no more.
        uploadedLater_ = uploadedLater_ || !entries_[data.id].empty();
        asked_.erase(std::remove_if(asked_.begin(), asked_.end(),
                                    [&](const Asked& a) {
                                        return a.id == data.id && nearlySame(a.size, size);
                                    }),
                     asked_.end());
    }
    e.lastUsed = frame_;
    // A weak hold: the cache does not keep a picture alive, and dropDead tells by its expiry that
    // the texture can go.
    e.owner = picture.data;
    return found(add(data.id, std::move(e)));
}

void TextureCache::endFrame() {
    // From here on, what the finished frame drew may be evicted.
    ++frame_;
    uploadedLater_ = false;
    dropDead();
}

TextureCache::Entry& TextureCache::add(std::uint64_t id, Entry entry) {
    // Dead textures go first, so that living ones are not evicted for room the dead still take.
    dropDead();
    const std::size_t need = entry.bytes();
    // Makes room beforehand: a 4096 x 4096 raster needs 64 MiB, so the rest is cut to 192 MiB. One
    // larger than the whole budget gives a limit of 0 rather than wrapping round.
    evictTo(need < kMaxBytes ? kMaxBytes - need : 0, kMaxTextures - 1);
    bytes_ += need;
    ++count_;
    // Looked up only now, since the two calls above may erase lists or move their entries.
    auto& list = entries_[id];
    list.push_back(std::move(entry));
    return list.back();
}

// Textures of pictures nobody holds any more can never be drawn again.
void TextureCache::dropDead() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto& list = it->second;
        for (auto e = list.begin(); e != list.end();) {
            if (!e->owner.expired()) {
                ++e;
                continue;
            }
            release(*e);
            // Still right after release, which clears the texture but leaves the size.
            bytes_ -= e->bytes();
            --count_;
            e = list.erase(e);
        }
        // Also clears away lists that evictTo left empty.
        it = list.empty() ? entries_.erase(it) : std::next(it);
    }
}

// Drops the least recently drawn textures, never one drawn this frame.
void TextureCache::evictTo(std::size_t bytes, std::size_t count) {
    while (bytes_ > bytes || count_ > count) {
        std::vector<Entry>* oldestList = nullptr;
        std::size_t oldest = 0;
        std::uint64_t oldestFrame = std::numeric_limits<std::uint64_t>::max();
        // Scans every entry for each texture dropped; entries stamped with the current frame are
        // passed over, as their textures may be in use.
        for (auto& [id, list] : entries_)
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].lastUsed < frame_ && list[i].lastUsed < oldestFrame) {
                    oldestList = &list;
                    oldest = i;
                    oldestFrame = list[i].lastUsed;
                }
        // All that is left was drawn this frame, so the cache stays over budget until a later add.
        if (!oldestList) return;
        Entry& e = (*oldestList)[oldest];
        release(e);
        bytes_ -= e.bytes();
        --count_;
        oldestList->erase(oldestList->begin() + static_cast<std::ptrdiff_t>(oldest));
    }
}

}  // namespace frock::render
