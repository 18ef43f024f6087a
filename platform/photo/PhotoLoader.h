#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/scene/Picture.h"

namespace frock {

// Reads and decodes one photo at a time on a worker thread, so a frame never
// waits for the disk or for a picture's pixels: the main thread only turns
// the decoded pixels into a texture when the photo is first drawn. A new
// request supersedes one not yet taken; only the photo asked for last is
// handed out.
class PhotoLoader {
  public:
    struct Loaded {
        std::filesystem::path file;
        PictureRef picture;  // null when the file cannot be shown
        std::string error;   // why not, naming the file
    };

    // `waitForEach`: a headless run takes each photo at the first frame that
    // looks, ready or not, so every run sees the same frames.
    explicit PhotoLoader(bool waitForEach);
    ~PhotoLoader();
    PhotoLoader(const PhotoLoader&) = delete;
    PhotoLoader& operator=(const PhotoLoader&) = delete;

    void request(const std::filesystem::path& file);
    // Work on the folder that is no frame's business, done before any photo.
    void runAside(std::function<void()> chore);
    void cancel();
    // The photo last asked for, once it is read and decoded; once only.
    std::optional<Loaded> take();

  private:
    void run();
    void startWorker();

    const bool waitForEach_;
    std::mutex m_;
    std::condition_variable cv_;
    std::uint64_t requested_ = 0, taken_ = 0;
    std::filesystem::path job_;
    bool hasJob_ = false;
    std::function<void()> chore_;
    std::optional<Loaded> result_;
    std::uint64_t resultId_ = 0;
    bool stop_ = false;
    // Started at the first request: most runs never open the gallery.
    std::thread worker_;
};

}  // namespace frock
