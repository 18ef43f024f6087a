#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace frock {

// What saving a photo came to.
struct PhotoSaved {
    std::filesystem::path file;  // the new picture
    std::string error;           // what went wrong, naming the folder or file
    bool ok() const { return error.empty(); }
};

// Encodes and writes photos one after another on a worker thread, in the
// order they were taken, so neither the encoding nor the disk's flushes
// hold a frame; what each came to is handed back in the same order. A game
// closing waits for the photos still being saved: none is lost.
class PhotoWriter {
  public:
    // `waitForEach`: a headless run has each photo saved before the press
    // that takes it returns, so every run sees the same frames.
    explicit PhotoWriter(bool waitForEach);
    ~PhotoWriter();
    PhotoWriter(const PhotoWriter&) = delete;
    PhotoWriter& operator=(const PhotoWriter&) = delete;

    void add(std::function<PhotoSaved()> save);
    // The next photo saved or failed, once each.
    std::optional<PhotoSaved> finished();
    // Waits for every photo given so far.
    void settle();

  private:
    void run();

    const bool waitForEach_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<PhotoSaved()>> jobs_;
    std::deque<PhotoSaved> done_;
    bool saving_ = false;
    bool stop_ = false;
    // Started at the first photo: most runs take none.
    std::thread worker_;
};

}  // namespace frock
