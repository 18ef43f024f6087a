// The browser's store writer: the page has one thread, and the file it writes
// is in memory until the file system is synced to IndexedDB, so each write is
// made as it is added and a sync is asked for at once. No other program can
// hold the file's lock there.
#include "platform/store/StoreWriter.h"
#include "platform/web/BrowserStorage.h"

namespace frock::store {

StoreWriter::StoreWriter(std::unique_ptr<StoreFile> file, std::string name)
    : name_(std::move(name)), file_(std::move(file)) {
    if (std::optional<Failure> failure = file_->prepareForWriting()) unwritable(*failure);
}

StoreWriter::~StoreWriter() {
    finish();
}

void StoreWriter::unwritable(const Failure& failure) {
    file_.reset();
    news_.push_back(name_ + " cannot be written (" + failure.reason +
                    "); changes are kept in memory for this run only");
}

void StoreWriter::finish() {
    if (ending_) return;
    ending_ = true;
    file_.reset();
    web::keepInBrowserStorage();
}

void StoreWriter::add(Write write) {
    ++added_;
    if (file_) {
        std::vector<std::string> said = writeAll({std::move(write)});
        news_.insert(news_.end(), said.begin(), said.end());
        web::keepInBrowserStorage();
    }
    done_ = added_;
}

void StoreWriter::flush() {}

std::vector<std::string> StoreWriter::takeNews() {
    return std::exchange(news_, {});
}

std::vector<std::string> StoreWriter::writeAll(const std::vector<Write>& writes) {
    const auto failure = file_->write(writes);
    if (!failure) return {};
    return {name_ + " could not save \"" + writes.front().key +
            "\" = " + std::to_string(writes.front().value) + " (" + failure->reason +
            "); the value is kept in memory for this run only"};
}

}  // namespace frock::store
