#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/RenderPicture.h"
#include "platform/render/RenderTextures.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"

namespace frock {

namespace {

// The pixels one local unit of `o` spans, along x and y, as the renderer
// will draw it on this camera's screen.
std::pair<float, float> pixelsPerUnit(const Object& o, const Camera& camera) {
    const Canvas* canvas = o.inCanvas() ? o.canvasAbove() : nullptr;
    const float ppu =
        canvas ? camera.canvasPixelsPerUnit(canvas->scaleFactor) : camera.pixelsPerUnit();
    const Vec2 s = o.scale();
    return {std::fabs(s.x) * ppu, std::fabs(s.y) * ppu};
}

// Told from a raster of a few pixels, which costs next to nothing.
bool oneColour(const Picture& p) {
    const render::PictureData* data = render::dataOf(p);
    if (!data) return false;
    const render::SurfacePtr probe = render::rasterise(*data, {8, 8});
    SDL_Color colour;
    return probe && render::solidColour(*probe, colour);
}

struct Job {
    PictureRef picture;
    int w, h;
};

// Each distinct job once, spread over a few threads: a scene's large
// pictures are made side by side, and the first scene is ready that much
// sooner.
void runAll(std::vector<Job> jobs) {
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return std::tuple(a.picture.get(), a.w, a.h) < std::tuple(b.picture.get(), b.w, b.h);
    });
    jobs.erase(std::unique(jobs.begin(), jobs.end(),
                           [](const Job& a, const Job& b) {
                               return a.picture == b.picture && a.w == b.w && a.h == b.h;
                           }),
               jobs.end());
    // Largest first, so the last to finish is a small one.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return static_cast<long>(a.w) * a.h > static_cast<long>(b.w) * b.h;
    });
#ifdef __EMSCRIPTEN__
    constexpr unsigned kMostThreads = 1;  // the browser gives the game one thread
#else
    constexpr unsigned kMostThreads = 4;
#endif
    const unsigned threads =
        std::min<unsigned>({kMostThreads, std::max(1u, std::thread::hardware_concurrency()),
                            static_cast<unsigned>(jobs.size())});
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();)
            prerasterise(jobs[i].picture, jobs[i].w, jobs[i].h);
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
}

}  // namespace

void prerasteriseScene(const LoadedScene& scene, int viewW, int viewH) {
    Camera camera = scene.world.camera();
    camera.setScreen(viewW, viewH);
    std::set<const Picture*> placed;
    // The pixel sizes objects show pictures at, by the pictures' own size:
    // a picture a behaviour swaps in is drawn where one of its kind was.
    std::vector<std::pair<Vec2, std::pair<int, int>>> shownAt;
    std::vector<Job> jobs;
    const auto ahead = [&](const PictureRef& p, Vec2 size, std::pair<float, float> k) {
        if (!p) return;
        placed.insert(p.get());
        const int w = static_cast<int>(std::lround(size.x * k.first));
        const int h = static_cast<int>(std::lround(size.y * k.second));
        shownAt.push_back({p->naturalSize, {w, h}});
        jobs.push_back({p, w, h});
    };
    // Hidden objects too: what a scene shows later is ready before it is shown.
    scene.world.forEach([&](const Object& o) {
        const auto k = pixelsPerUnit(o, camera);
        Vec2 size;
        if (o.sprite && !o.inCanvas()) {
            size = o.sprite->size;
            ahead(o.sprite->picture, size, k);
        }
        if (o.image) {
            size = o.image->size;
            ahead(o.image->picture, size, k);
        }
        if (o.animator)
            for (const PictureRef& frame : o.animator->frames) ahead(frame, size, k);
        if (o.particles && o.particles->picture) {
            const ParticleEffect& fx = *o.particles;
            const Vec2 natural = fx.picture->naturalSize;
            const float longest = std::max(natural.x, natural.y);
            const float ppu = o.inCanvas()
                                  ? camera.canvasPixelsPerUnit(o.canvasAbove()->scaleFactor)
                                  : camera.pixelsPerUnit();
            if (longest > 0)
                ahead(fx.picture, {fx.size * natural.x / longest, fx.size * natural.y / longest},
                      {ppu, ppu});
        }
    });
    // A picture no object shows is a behaviour's own: one it swaps into an
    // object showing a picture of the same size (a lamp lit, a dot done) is
    // made at each size such a picture is shown at. An overlay the game draws
    // over the whole view (a fader, whose own picture may be small) is made
    // at that size: one of a size no object shows, or of one colour all over
    // (a plain square may share its size with a shown one). A full-view raster
    // of every swapped-in picture was most of a scene's memory.
    const auto sameSize = [](Vec2 a, Vec2 b) {
        return std::fabs(a.x - b.x) <= 0.01f * b.x && std::fabs(a.y - b.y) <= 0.01f * b.y;
    };
    for (const PictureRef& p : scene.pictures) {
        if (!p || placed.count(p.get())) continue;
        bool swappedIn = false;
        for (const auto& [natural, px] : shownAt)
            if (sameSize(p->naturalSize, natural)) {
                jobs.push_back({p, px.first, px.second});
                swappedIn = true;
            }
        if (!swappedIn || oneColour(*p)) jobs.push_back({p, viewW, viewH});
    }
    runAll(std::move(jobs));
}

}  // namespace frock
