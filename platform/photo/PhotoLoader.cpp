#include "platform/photo/PhotoLoader.h"

#include <SDL.h>

#include <algorithm>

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

void PhotoLoader::request(const std::filesystem::path& file,
                          const std::vector<std::filesystem::path>& ahead) {
    // Pictures let go outside the lock: the last hold frees their pixels.
    std::vector<Kept> dropped;
    {
        std::lock_guard lock(m_);
        job_ = file;
        hasJob_ = true;
        ++requested_;
        result_.reset();
        ahead_ = ahead;
        for (auto it = kept_.begin(); it != kept_.end();) {
            if (wanted(it->first)) {
                ++it;
                continue;
            }
            dropped.push_back(std::move(it->second));
            it = kept_.erase(it);
        }
        startWorker();
    }
    cv_.notify_all();
}

bool PhotoLoader::wanted(const std::filesystem::path& file) const {
    return (hasJob_ && job_ == file) ||
           std::find(ahead_.begin(), ahead_.end(), file) != ahead_.end();
}

std::optional<std::filesystem::path> PhotoLoader::nextAhead() const {
    for (const std::filesystem::path& p : ahead_)
        if (!kept_.count(p)) return p;
    return std::nullopt;
}

PhotoLoader::Kept PhotoLoader::read(const std::filesystem::path& file) {
    Kept k;
    k.loaded.file = file;
    std::error_code sizeEc, timeEc;
    k.size = std::filesystem::file_size(file, sizeEc);
    k.written = std::filesystem::last_write_time(file, timeEc);
    k.known = !sizeEc && !timeEc;
    k.loaded.picture = PhotoAlbum::load(file, &k.loaded.error);
    return k;
}

bool PhotoLoader::unchanged(const Kept& k) {
    std::error_code sizeEc, timeEc;
    const std::uintmax_t size = std::filesystem::file_size(k.loaded.file, sizeEc);
    const auto written = std::filesystem::last_write_time(k.loaded.file, timeEc);
    return k.known && !sizeEc && !timeEc && size == k.size && written == k.written;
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
    std::map<std::filesystem::path, Kept> dropped;
    std::lock_guard lock(m_);
    hasJob_ = false;
    result_.reset();
    ahead_.clear();
    dropped.swap(kept_);
    taken_ = requested_;
}

bool PhotoLoader::ready(const std::filesystem::path& file) {
    std::lock_guard lock(m_);
    return kept_.count(file) > 0;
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
        cv_.wait(lock, [&] { return stop_ || hasJob_ || chore_ || nextAhead(); });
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
        // The photo asked for first, then the ones a step goes to next.
        const bool asked = hasJob_;
        const std::filesystem::path file = asked ? job_ : *nextAhead();
        const std::uint64_t id = requested_;
        std::optional<Kept> ready;
        if (const auto it = kept_.find(file); it != kept_.end()) ready = it->second;
        lock.unlock();
        // One read ahead serves while its file is as it was read; one
        // replaced since is read again.
        if (!ready || !unchanged(*ready)) ready = read(file);
        lock.lock();
        // Asked for something else meanwhile, or the page closed: this one
        // is dropped, and its pixels with it.
        if (!wanted(file)) {
            lock.unlock();
            ready.reset();
            lock.lock();
            continue;
        }
        kept_.insert_or_assign(file, *ready);
        if (asked && hasJob_ && id == requested_) {
            hasJob_ = false;
            resultId_ = id;
            result_ = ready->loaded;
            cv_.notify_all();
        }
    }
}

}  // namespace frock
