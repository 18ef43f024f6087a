/*
 * Handler lists are copied, edited and swapped in whole, so raise can walk its own snapshot while
 * others subscribe or unsubscribe.
 */
#include "tools/Notification.h"

#include <algorithm>

namespace tools {

template <class Edit>
void Notification::change(Edit edit) {
    std::shared_ptr<const List> seen = list_.load();
    while (true) {
        auto next = std::make_shared<List>(*seen);
        // The edit may run several times, once per attempt, so it must touch only the list it is
        // given.
        if (!edit(*next)) return;  // nothing to change
        // On failure `seen` is refreshed with the list another caller put in.
        if (list_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return;
    }
}

void Notification::subscribe(const Handler& h) {
    change([&h](List& l) {
        l.push_back(h);
        return true;
    });
}

void Notification::unsubscribe(const Handler& h) {
    change([&h](List& l) {
        auto it = std::find(l.rbegin(), l.rend(), h);
        if (it == l.rend()) return false;
        // Stepping on before base() yields the found element itself: for A, B, A it erases index
        // 2.
        l.erase(std::next(it).base());
        return true;
    });
}

void Notification::raise() const {
    const std::shared_ptr<const List> now = list_.load();
    for (const Handler& h : *now)
        if (h && *h) (*h)();
}

}  // namespace tools
