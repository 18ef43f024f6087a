// The browser's photo loader: no worker thread, so the photo asked for is
// read and decoded in the first frame that looks for it after the request,
// and none is decoded ahead (each would take a frame of its own for a photo
// that may never be shown).
#include "platform/photo/PhotoAlbum.h"
#include "platform/photo/PhotoLoader.h"

namespace frock {

PhotoLoader::PhotoLoader(bool waitForEach) : waitForEach_(waitForEach) {}

PhotoLoader::~PhotoLoader() = default;

void PhotoLoader::request(const std::filesystem::path& file,
                          const std::vector<std::filesystem::path>&) {
    job_ = file;
    hasJob_ = true;
    ++requested_;
    result_.reset();
}

void PhotoLoader::runAside(std::function<void()> chore) {
    chore();
}

void PhotoLoader::cancel() {
    hasJob_ = false;
    result_.reset();
    taken_ = requested_;
}

bool PhotoLoader::ready(const std::filesystem::path&) {
    return false;
}

std::optional<PhotoLoader::Loaded> PhotoLoader::take() {
    if (taken_ == requested_ || !hasJob_) return std::nullopt;
    hasJob_ = false;
    Loaded loaded{job_, nullptr, {}};
    loaded.picture = PhotoAlbum::load(loaded.file, &loaded.error);
    taken_ = resultId_ = requested_;
    return loaded;
}

}  // namespace frock
