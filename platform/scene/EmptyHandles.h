#pragma once

namespace frock {

// Told of each verb that lands on an empty handle, while a watcher is set (a
// driven run): a scene field left empty or naming the wrong object shows in
// the trace instead of doing nothing. `handle` is the handle's address, so
// the watcher can tell which behaviour's field it is.
class EmptyHandleWatch {
  public:
    static void set(EmptyHandleWatch* watch) { watch_ = watch; }
    static EmptyHandleWatch* get() { return watch_; }
    static void landed(const void* handle, const char* verb) {
        if (watch_) watch_->emptyHandle(handle, verb);
    }

  protected:
    ~EmptyHandleWatch() = default;
    virtual void emptyHandle(const void* handle, const char* verb) = 0;

  private:
    static inline EmptyHandleWatch* watch_ = nullptr;
};

}  // namespace frock
