// The browser's loader: a page without cross-origin isolation headers (any
// plain static server) has no threads, so the next scene is built on the
// game's own thread in slices between frames. The scene file and its objects
// are built in one frame; its pictures, the slow part, are then rasterised a
// few each frame within a budget, and the scene is ready when the last is.
#include <chrono>

#include "platform/render/Renderer.h"
#include "platform/scene/BackgroundLoader.h"

namespace frock {

namespace {
// Of a frame's 16.7 ms: what the rest of the frame and the browser leave.
constexpr auto kRasterBudget = std::chrono::milliseconds(7);
}  // namespace

BackgroundLoader::BackgroundLoader(Build build) : build_(std::move(build)) {}

BackgroundLoader::~BackgroundLoader() = default;

void BackgroundLoader::request(const std::string& name) {
    job_.assign(name);
    hasJob_ = true;
    ++requested_;
    result_.reset();
    later_.clear();
}

bool BackgroundLoader::pending() const {
    return takenId_ != requested_;
}

bool BackgroundLoader::ready() const {
    return takenId_ != requested_ && resultId_ == requested_;
}

void BackgroundLoader::cancel() {
    hasJob_ = false;
    result_.reset();
    later_.clear();
    takenId_ = requested_;
}

std::unique_ptr<LoadedScene> BackgroundLoader::take(bool block) {
    if (takenId_ == requested_) return nullptr;
    const auto until = std::chrono::steady_clock::now() + kRasterBudget;
    if (hasJob_) {
        hasJob_ = false;
        web::setRasterQueue(&later_);
        result_ = build_(job_);
        web::setRasterQueue(nullptr);
        // The rasters for the frames after this one: building took this one.
        if (!block) return nullptr;
    }
    std::size_t done = 0;
    while (done < later_.size() && (block || std::chrono::steady_clock::now() < until)) {
        const web::RasterLater& r = later_[done++];
        prerasterise(r.picture, r.width, r.height);
    }
    later_.erase(later_.begin(), later_.begin() + static_cast<std::ptrdiff_t>(done));
    if (!later_.empty()) return nullptr;
    resultId_ = requested_;
    takenId_ = requested_;
    return std::move(result_);
}

}  // namespace frock
