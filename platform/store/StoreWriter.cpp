#include "platform/store/StoreWriter.h"

#include <chrono>
#include <utility>

namespace frock::store {

namespace {

using Clock = std::chrono::steady_clock;

// At the end of a run, how long the last writes wait for another program's lock.
constexpr std::chrono::seconds kEndGrace{2};

std::int64_t nanosecondsNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

}  // namespace

StoreWriter::StoreWriter(std::unique_ptr<StoreFile> file, std::string name)
    : name_(std::move(name)), file_(std::move(file)) {
    file_->waitForLocks([this] { return givingUp(); });
    thread_ = std::thread([this] { run(); });
}

StoreWriter::~StoreWriter() {
    finish();
}

void StoreWriter::finish() {
    {
        std::lock_guard lock(mutex_);
        if (ending_) return;
        ending_ = true;
        giveUpAt_ = nanosecondsNow() +
                    std::chrono::duration_cast<std::chrono::nanoseconds>(kEndGrace).count();
    }
    work_.notify_one();
    thread_.join();
}

bool StoreWriter::givingUp() const {
    const std::int64_t at = giveUpAt_;
    return at != 0 && nanosecondsNow() > at;
}

void StoreWriter::add(Write write) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(write));
        ++added_;
    }
    work_.notify_one();
}

void StoreWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = added_;
    landed_.wait(lock, [&] { return done_ >= target; });
}

std::vector<std::string> StoreWriter::takeNews() {
    std::lock_guard lock(mutex_);
    return std::exchange(news_, {});
}

void StoreWriter::run() {
    if (auto failure = file_->prepareForWriting()) {
        file_.reset();
        std::lock_guard lock(mutex_);
        news_.push_back(name_ + " cannot be written (" + failure->reason +
                        "); changes are kept in memory for this run only");
    }
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return !queue_.empty() || ending_; });
        if (queue_.empty()) break;
        const std::vector<Write> batch = std::exchange(queue_, {});
        lock.unlock();
        std::vector<std::string> said = file_ ? writeAll(batch) : std::vector<std::string>{};
        lock.lock();
        done_ += batch.size();
        news_.insert(news_.end(), said.begin(), said.end());
        landed_.notify_all();
    }
    lock.unlock();
    // Closing may fold the log into the file: that too is the writer's work.
    file_.reset();
}

std::vector<std::string> StoreWriter::writeAll(const std::vector<Write>& writes) {
    const auto refused = [&](const Write& w, const Failure& failure) {
        return name_ + " could not save \"" + w.key + "\" = " + std::to_string(w.value) + " (" +
               failure.reason + "); the value is kept in memory for this run only";
    };
    const auto failure = file_->write(writes);
    if (!failure) return {};
    if (writes.size() == 1) return {refused(writes.front(), *failure)};
    // One refusal spoils the whole transaction: find out which writes the file refuses.
    std::vector<std::string> said;
    for (const Write& w : writes)
        if (auto own = file_->write({w})) said.push_back(refused(w, *own));
    return said;
}

}  // namespace frock::store
