#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/scene/SceneLoader.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/RasterLater.h"
#endif

namespace frock {

// One worker thread that builds the next scene while the game runs. A new
// request supersedes one not yet taken; only the latest result is handed out.
class BackgroundLoader {
  public:
    using Build = std::function<std::unique_ptr<LoadedScene>(const std::string&)>;
    explicit BackgroundLoader(Build build);
    ~BackgroundLoader();
    BackgroundLoader(const BackgroundLoader&) = delete;
    BackgroundLoader& operator=(const BackgroundLoader&) = delete;

    void request(const std::string& name);
    // A request made and not yet taken or cancelled, ready or not.
    bool pending() const;
    bool ready() const;
    // The latest requested scene if it is ready; with `block`, waits for it.
    std::unique_ptr<LoadedScene> take(bool block);
    void cancel();

  private:
    void run();
    Build build_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::uint64_t requested_ = 0;
    // The scene asked for; its buffer is kept, so asking allocates nothing.
    std::string job_;
    bool hasJob_ = false;
    std::unique_ptr<LoadedScene> result_;
    std::uint64_t resultId_ = 0;
    std::uint64_t takenId_ = 0;
    bool stop_ = false;
    std::thread worker_;
#ifdef __EMSCRIPTEN__
    // The browser's build: no worker; the built scene's pictures still to
    // rasterise before it is ready, a few each frame.
    std::vector<web::RasterLater> later_;
#endif
};

}  // namespace frock
