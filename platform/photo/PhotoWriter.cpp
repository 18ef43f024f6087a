#include "platform/photo/PhotoWriter.h"

#include <SDL.h>

namespace frock {

PhotoWriter::PhotoWriter(bool waitForEach) : waitForEach_(waitForEach) {}

PhotoWriter::~PhotoWriter() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void PhotoWriter::add(std::function<PhotoSaved()> save) {
    {
        std::lock_guard lock(m_);
        jobs_.push_back(std::move(save));
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    cv_.notify_all();
    if (waitForEach_) settle();
}

std::optional<PhotoSaved> PhotoWriter::finished() {
    std::lock_guard lock(m_);
    if (done_.empty()) return std::nullopt;
    PhotoSaved out = std::move(done_.front());
    done_.pop_front();
    return out;
}

void PhotoWriter::settle() {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return jobs_.empty() && !saving_; });
}

void PhotoWriter::run() {
    std::unique_lock lock(m_);
    while (true) {
        cv_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        // Photos still waiting are saved before the game closes.
        if (jobs_.empty()) {
            // What SDL keeps for this thread (the last error of an encoding)
            // goes with it: SDL frees it only for threads of its own.
            SDL_TLSCleanup();
            return;
        }
        const std::function<PhotoSaved()> save = std::move(jobs_.front());
        jobs_.pop_front();
        saving_ = true;
        lock.unlock();
        PhotoSaved saved = save();
        lock.lock();
        saving_ = false;
        done_.push_back(std::move(saved));
        cv_.notify_all();
    }
}

}  // namespace frock
