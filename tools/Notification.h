#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace tools {

// A press, drag-step or release notice that anyone may listen to from any
// thread. The handler list is never changed in place: a subscriber builds a
// new list from the installed one and swaps it in, starting again if someone
// else got in first, so raising on the main thread never takes a lock and
// always sees one whole list.
class Notification {
  public:
    // A handler is known by its identity, so the same one can be taken off again.
    using Handler = std::shared_ptr<const std::function<void()>>;

    static Handler handler(std::function<void()> fn) {
        return std::make_shared<const std::function<void()>>(std::move(fn));
    }

    // Appends the handler.
    void subscribe(const Handler& h);
    // Removes the last occurrence of the handler; nothing if it is absent.
    void unsubscribe(const Handler& h);
    // Calls the handlers of the list installed now, in order.
    void raise() const;
    std::size_t size() const { return list_.load()->size(); }

  private:
    using List = std::vector<Handler>;
    template <class Edit>
    void change(Edit edit);

    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
};

}  // namespace tools
