#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/Picture.h"

namespace frock {

// Reads and decodes one photo at a time on a worker thread, so a frame never
// waits for the disk or for a picture's pixels: the main thread only turns
// the decoded pixels into a texture when the photo is first drawn. A new
// request supersedes one not yet taken; only the photo asked for last is
// handed out. The photos a step would go to next are decoded ahead once the
// one asked for is done, and kept with it, so stepping there hands one out
// as soon as the worker has seen that the file is still the one it read.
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

    // `ahead`: the photos to have ready next; those made for an earlier
    // request and not among them (nor `file`) are let go.
    void request(const std::filesystem::path& file,
                 const std::vector<std::filesystem::path>& ahead = {});
    // Work on the folder that is no frame's business, done before any photo.
    void runAside(std::function<void()> chore);
    // Drops the request and every photo kept.
    void cancel();
    // Whether the photo is decoded and kept, to be handed out at once.
    bool ready(const std::filesystem::path& file);
    // The photo last asked for, once it is read and decoded; once only.
    std::optional<Loaded> take();

  private:
    void run();
    void startWorker();
    // A photo decoded, with what its file was when it was read.
    struct Kept {
        Loaded loaded;
        bool known = false;  // the file could be looked at
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
    };
    static Kept read(const std::filesystem::path& file);
    // Whether the file is still the one `k` was read from.
    static bool unchanged(const Kept& k);
    // The next photo to decode ahead, if one is wanted and not kept yet.
    std::optional<std::filesystem::path> nextAhead() const;
    bool wanted(const std::filesystem::path& file) const;

    const bool waitForEach_;
    std::mutex m_;
    std::condition_variable cv_;
    std::uint64_t requested_ = 0, taken_ = 0;
    std::filesystem::path job_;
    bool hasJob_ = false;
    std::function<void()> chore_;
    std::optional<Loaded> result_;
    std::vector<std::filesystem::path> ahead_;
    std::map<std::filesystem::path, Kept> kept_;
    std::uint64_t resultId_ = 0;
    bool stop_ = false;
    // Started at the first request: most runs never open the gallery.
    std::thread worker_;
};

}  // namespace frock
