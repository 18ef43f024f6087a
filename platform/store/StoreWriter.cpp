/*
 * Collects writes in a queue under a mutex and passes them to the file in batches, from the
 * store's own thread or from a caller inside flush(). `writing_` decides who has the file: it is
 * set under the mutex before the lock is dropped for the slow work and cleared under it
 * afterwards, so the two never use the file at once. flush() compares the counts of writes added
 * and done to learn when its own are through. After finish() the thread empties the queue, closes
 * the file and ends.
 */
#include "platform/store/StoreWriter.h"

#include <chrono>
#include <optional>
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
    // Mostly the file is ready at once, as it is read; only when another game holds it does
    // the store's thread wait to make it ready.
    std::optional<Failure> failure = file_->prepareForWriting();
    // Only a lock can clear by waiting; any other failure gives the file up here.
    const bool waitToPrepare = failure && failure->lockedOut();
    if (failure && !waitToPrepare) unwritable(*failure);
    // Set before the thread starts, so an early flush() cannot write to a file not yet prepared.
    writing_ = waitToPrepare;
    if (file_) file_->waitForLocks([this] { return givingUp(); });
    thread_ = std::thread([this, waitToPrepare] { run(waitToPrepare); });
}

void StoreWriter::unwritable(const Failure& failure) {
    file_.reset();
    lost_ = true;
    news_.push_back(name_ + " cannot be written (" + failure.reason +
                    "); changes are kept in memory for this run only");
}

StoreWriter::~StoreWriter() {
    finish();
}

void StoreWriter::finish() {
    {
        std::lock_guard lock(mutex_);
        if (ending_) return;
        ending_ = true;
        // Set before the wake-up and the join, so a wait for a lock already under way can end too.
        giveUpAt_ = nanosecondsNow() +
                    std::chrono::duration_cast<std::chrono::nanoseconds>(kEndGrace).count();
    }
    changed_.notify_all();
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
    changed_.notify_all();
}

void StoreWriter::flush() {
    std::unique_lock lock(mutex_);
    // Writes that other threads add from here on do not prolong this wait.
    const std::uint64_t target = added_;
    while (done_ < target) {
        if (!writing_ && !queue_.empty())
            writeQueued(lock);
        else
            changed_.wait(lock);
    }
}

std::vector<std::string> StoreWriter::takeNews() {
    std::lock_guard lock(mutex_);
    return std::exchange(news_, {});
}

void StoreWriter::writeQueued(std::unique_lock<std::mutex>& lock) {
    writing_ = true;
    const std::vector<Write> batch = std::exchange(queue_, {});
    lock.unlock();
    std::vector<std::string> said = file_ ? writeAll(batch) : std::vector<std::string>{};
    lock.lock();
    writing_ = false;
    // Refused writes count as done too: with three queued and one refused it still rises by three,
    // or flush() would wait forever.
    done_ += batch.size();
    if (!said.empty()) lost_ = true;
    news_.insert(news_.end(), said.begin(), said.end());
    changed_.notify_all();
}

void StoreWriter::run(bool prepareFirst) {
    std::unique_lock lock(mutex_);
    if (prepareFirst) {
        lock.unlock();
        std::optional<Failure> failure = file_->prepareForWriting();
        lock.lock();
        if (failure) unwritable(*failure);
        writing_ = false;
        changed_.notify_all();
    }
    for (;;) {
        // Even at the end this waits for `writing_` to clear, as a flush() may still be using the
        // file that is closed below.
        changed_.wait(lock, [&] { return !writing_ && (!queue_.empty() || ending_); });
        if (queue_.empty()) break;
        writeQueued(lock);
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
    // The failed transaction left nothing behind, so each write is tried afresh, in order: if only
    // the second of three is refused, the other two are saved and one line is returned.
    for (const Write& w : writes)
        if (auto own = file_->write({w})) said.push_back(refused(w, *own));
    return said;
}

}  // namespace frock::store
