/*
 * Builds scenes on one worker thread and matches results to requests by number. A request raises
 * requested_ and wakes the worker, which builds with m_ released, then stores the scene under that
 * number for take() to move out. The job, the result and the counters are touched only under m_.
 */
#include "platform/scene/BackgroundLoader.h"

namespace frock {

// worker_ is declared last, so the thread starts after the state it uses is initialised.
BackgroundLoader::BackgroundLoader(Build build)
    : build_(std::move(build)), worker_([this] { run(); }) {}

BackgroundLoader::~BackgroundLoader() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    worker_.join();
}

void BackgroundLoader::request(const std::string& name) {
    {
        std::lock_guard lock(m_);
        job_.assign(name);
        hasJob_ = true;
        ++requested_;
        result_.reset();
    }
    cv_.notify_all();
}

bool BackgroundLoader::pending() const {
    std::lock_guard lock(m_);
    return takenId_ != requested_;
}

bool BackgroundLoader::ready() const {
    std::lock_guard lock(m_);
    return takenId_ != requested_ && resultId_ == requested_;
}

void BackgroundLoader::cancel() {
    std::lock_guard lock(m_);
    hasJob_ = false;
    result_.reset();
    // Counts as taken, so a build still running under this number is never handed out.
    takenId_ = requested_;
}

std::unique_ptr<LoadedScene> BackgroundLoader::take(bool block) {
    std::unique_lock lock(m_);
    if (block) cv_.wait(lock, [&] { return resultId_ == requested_; });
    if (resultId_ != requested_ || !result_ || takenId_ == requested_) return nullptr;
    takenId_ = requested_;
    return std::move(result_);
}

void BackgroundLoader::run() {
    std::unique_lock lock(m_);
    while (true) {
        cv_.wait(lock, [&] { return stop_ || hasJob_; });
        if (stop_) return;
        // Copied because request() may overwrite job_ during the build.
        const std::string name = job_;
        hasJob_ = false;
        // If request 2 arrives while 1 builds, 1 != 2 below.
        const std::uint64_t id = requested_;
        lock.unlock();
        auto scene = build_(name);
        lock.lock();
        // A newer request came in meanwhile: this one is dropped.
        if (id == requested_) {
            result_ = std::move(scene);
            resultId_ = id;
            cv_.notify_all();
        } else {
            // Destroying a scene under the lock would stall callers.
            lock.unlock();
            scene.reset();
            lock.lock();
        }
    }
}

}  // namespace frock
