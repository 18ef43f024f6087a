#include "platform/store/Store.h"

#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/store/StoreOpening.h"
#include "platform/store/StoreWriter.h"

namespace frock {

namespace fs = std::filesystem;

namespace {

// SQLite reads some names (":memory:", "file:...") as instructions; a full path never is.
fs::path fullPath(const fs::path& file) {
    std::error_code ec;
    fs::path full = fs::absolute(file, ec);
    return ec ? file : full;
}

}  // namespace

Store::Store(fs::path file, LogFn log)
    : file_(std::move(file)),
      name_("store " + fullPath(file_).string()),
      log_(log ? std::move(log) : LogFn([](const std::string&) {})) {
    store::Found found = store::findStore(fullPath(file_), name_);
    values_ = std::move(found.values);
    if (found.file) writer_ = std::make_shared<store::StoreWriter>(std::move(found.file), name_);
    if (found.complaint) log_(*found.complaint);
    passOnNews();
}

Store::~Store() {
    close();
}

void Store::setInt(const std::string& key, int value) {
    std::optional<std::string> complaint;
    WriteFn hook;
    {
        std::lock_guard lock(mutex_);
        values_[key] = value;
        if (writer_) {
            writer_->add({key, value});
        } else if (closed_ && !closedWriteLogged_) {
            closedWriteLogged_ = true;
            complaint = name_ + " is closed; \"" + key +
                        "\" and later writes are kept in memory for this run only";
        }
        hook = hook_;
    }
    if (complaint) log_(*complaint);
    if (hook) hook(key, value);
    passOnNews();
}

int Store::getInt(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

bool Store::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

void Store::flush() {
    std::shared_ptr<store::StoreWriter> writer;
    {
        std::lock_guard lock(mutex_);
        writer = writer_;
    }
    if (writer) writer->flush();
    passOnNews();
}

void Store::passOnNews() {
    std::vector<std::string> news;
    {
        std::lock_guard lock(mutex_);
        if (writer_) news = writer_->takeNews();
    }
    for (const std::string& line : news) log_(line);
}

void Store::setWriteHook(WriteFn fn) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(fn);
}

void Store::close() {
    std::shared_ptr<store::StoreWriter> writer;
    {
        std::lock_guard lock(mutex_);
        writer = std::move(writer_);
        closed_ = true;
    }
    if (!writer) return;
    writer->finish();
    for (const std::string& line : writer->takeNews()) log_(line);
}

bool Store::keepsAcrossStarts() const {
    std::lock_guard lock(mutex_);
    return writer_ && !writer_->lostWrites();
}

const fs::path& Store::file() const {
    return file_;
}

}  // namespace frock
