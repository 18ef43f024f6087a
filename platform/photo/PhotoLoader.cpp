#include "platform/photo/PhotoLoader.h"

#include <SDL.h>

#include "platform/photo/PhotoAlbum.h"

namespace frock {

PhotoLoader::PhotoLoader(bool waitForEach) : waitForEach_(waitForEach) {}

PhotoLoader::~PhotoLoader() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void PhotoLoader::request(const std::filesystem::path& file) {
    {
        std::lock_guard lock(m_);
        job_ = file;
        hasJob_ = true;
        ++requested_;
        result_.reset();
        startWorker();
    }
    cv_.notify_all();
}

void PhotoLoader::runAside(std::function<void()> chore) {
    {
        std::lock_guard lock(m_);
        chore_ = std::move(chore);
        startWorker();
    }
    cv_.notify_all();
}

void PhotoLoader::startWorker() {
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
}

void PhotoLoader::cancel() {
    std::lock_guard lock(m_);
    hasJob_ = false;
    result_.reset();
    taken_ = requested_;
}

std::optional<PhotoLoader::Loaded> PhotoLoader::take() {
    std::unique_lock lock(m_);
    if (taken_ == requested_) return std::nullopt;
    if (waitForEach_) cv_.wait(lock, [&] { return resultId_ == requested_; });
    if (resultId_ != requested_ || !result_) return std::nullopt;
    taken_ = requested_;
    std::optional<Loaded> out = std::move(result_);
    result_.reset();
    return out;
}

void PhotoLoader::run() {
    std::unique_lock lock(m_);
    while (true) {
        cv_.wait(lock, [&] { return stop_ || hasJob_ || chore_; });
        if (stop_) {
            // What SDL keeps for this thread (the last error of a damaged
            // photo) goes with it: SDL frees it only for threads of its own.
            SDL_TLSCleanup();
            return;
        }
        if (chore_) {
            const std::function<void()> chore = std::move(chore_);
            chore_ = nullptr;
            lock.unlock();
            chore();
            lock.lock();
            continue;
        }
        Loaded loaded{job_, nullptr, {}};
        hasJob_ = false;
        const std::uint64_t id = requested_;
        lock.unlock();
        loaded.picture = PhotoAlbum::load(loaded.file, &loaded.error);
        lock.lock();
        // Asked for something else meanwhile, or the page closed: this one
        // is dropped, and its pixels with it.
        if (id == requested_) resultId_ = id;
        if (id == requested_ && taken_ != requested_) {
            result_ = std::move(loaded);
            cv_.notify_all();
        } else {
            lock.unlock();
            loaded.picture.reset();
            lock.lock();
        }
    }
}

}  // namespace frock
