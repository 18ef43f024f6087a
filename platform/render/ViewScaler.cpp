#include "platform/render/ViewScaler.h"

#include <algorithm>
#include <cstring>

namespace frock::render {

namespace {

// Below this many shown pixels one thread copies them sooner than it could
// wake others; above it, this many threads share the rows.
constexpr long kSharedFrom = 2'000'000;
constexpr unsigned kMostThreads = 4;

bool sameRgbWords(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
    return a.BytesPerPixel == 4 && b.BytesPerPixel == 4 && a.Rmask == b.Rmask &&
           a.Gmask == b.Gmask && a.Bmask == b.Bmask;
}

std::uint32_t* row(SDL_Surface& s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * s.pitch);
}

// The drawn row or column nearest the middle of shown one `i` of `shown`.
int nearest(int i, int drawn, int shown) {
    return static_cast<int>((static_cast<std::int64_t>(2 * i + 1) * drawn) / (2 * shown));
}

// The first shown row or column that comes from drawn one `s` or later.
int firstShown(int s, int drawn, int shown) {
    const std::int64_t top = 2 * static_cast<std::int64_t>(s) * shown - drawn;
    return top <= 0 ? 0 : static_cast<int>((top + 2 * drawn - 1) / (2 * drawn));
}

}  // namespace

ViewScaler::~ViewScaler() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    start_.notify_all();
    for (std::thread& t : helpers_) t.join();
}

// SDL's own stretch works out every pixel's source anew and, 8K shown from
// a smaller view, costs more than drawing the view did: here each drawn row
// is spread once through the column table and a row shown again below it is
// copied as it was spread.
void ViewScaler::rows(const Job& job, int y0, int y1) const {
    const SDL_Rect& p = job.part;
    const std::size_t bytes = static_cast<std::size_t>(p.w) * 4;
    const int x0 = p.x - job.dst.x;
    int spread = -1;  // the drawn row the row above came from
    for (int y = y0; y < y1; ++y) {
        const int sy = job.src.y + nearest(y - job.dst.y, job.src.h, job.dst.h);
        std::uint32_t* out = row(*job.to, y) + p.x;
        if (sy == spread) {
            std::memcpy(out, row(*job.to, y - 1) + p.x, bytes);
            continue;
        }
        const std::uint32_t* in = row(*job.from, sy);
        if (job.src.w == job.dst.w)
            std::memcpy(out, in + job.src.x + x0, bytes);
        else
            for (int x = 0; x < p.w; ++x) out[x] = in[columns_[x0 + x]];
        spread = sy;
    }
}

SDL_Rect ViewScaler::shownPart(SDL_Rect src, SDL_Rect dst, SDL_Rect drawn) {
    const int x0 = firstShown(drawn.x - src.x, src.w, dst.w);
    const int x1 = firstShown(drawn.x + drawn.w - src.x, src.w, dst.w);
    const int y0 = firstShown(drawn.y - src.y, src.h, dst.h);
    const int y1 = firstShown(drawn.y + drawn.h - src.y, src.h, dst.h);
    return {dst.x + x0, dst.y + y0, std::min(x1, dst.w) - x0, std::min(y1, dst.h) - y0};
}

void ViewScaler::work(int band) {
    std::uint64_t seen = 0;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            start_.wait(lock, [&] { return quit_ || round_ != seen; });
            if (quit_) return;
            seen = round_;
            job = job_;
        }
        const int bands = static_cast<int>(helpers_.size()) + 1;
        rows(job, job.part.y + job.part.h * band / bands,
             job.part.y + job.part.h * (band + 1) / bands);
        {
            std::lock_guard lock(mutex_);
            --busy_;
        }
        finished_.notify_one();
    }
}

bool ViewScaler::show(SDL_Surface& from, SDL_Rect src, SDL_Surface& to, SDL_Rect dst,
                      SDL_Rect part) {
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0 || part.w <= 0 || part.h <= 0)
        return true;
    const bool inside = src.x >= 0 && src.y >= 0 && src.x + src.w <= from.w &&
                        src.y + src.h <= from.h && dst.x >= 0 && dst.y >= 0 &&
                        dst.x + dst.w <= to.w && dst.y + dst.h <= to.h && part.x >= dst.x &&
                        part.y >= dst.y && part.x + part.w <= dst.x + dst.w &&
                        part.y + part.h <= dst.y + dst.h;
    if (!inside || !sameRgbWords(*from.format, *to.format) || SDL_MUSTLOCK(&from) ||
        SDL_MUSTLOCK(&to)) {
        SDL_SetSurfaceBlendMode(&from, SDL_BLENDMODE_NONE);
        if (src.w == dst.w && src.h == dst.h) return SDL_BlitSurface(&from, &src, &to, &dst) == 0;
        return SDL_BlitScaled(&from, &src, &to, &dst) == 0;
    }
    columns_.resize(static_cast<std::size_t>(dst.w));
    for (int x = 0; x < dst.w; ++x) columns_[x] = src.x + nearest(x, src.w, dst.w);
    const Job job{&from, &to, src, dst, part};
    if (static_cast<long>(part.w) * part.h < kSharedFrom) {
        rows(job, part.y, part.y + part.h);
        return true;
    }
    if (helpers_.empty()) {
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
        for (unsigned i = 1; i < threads; ++i)
            helpers_.emplace_back([this, i] { work(static_cast<int>(i)); });
    }
    {
        std::lock_guard lock(mutex_);
        job_ = job;
        busy_ = static_cast<int>(helpers_.size());
        ++round_;
    }
    start_.notify_all();
    const int bands = static_cast<int>(helpers_.size()) + 1;
    rows(job, part.y, part.y + part.h / bands);
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return busy_ == 0; });
    return true;
}

}  // namespace frock::render
