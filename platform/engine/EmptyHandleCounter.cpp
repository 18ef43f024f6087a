/*
 * Traces verbs used on empty handles, naming the behaviour field whose address matches the handle.
 * The constructor registers the counter as the watch; emptyHandle then finds the owner, traces the
 * first sighting of each kind and counts the rest, and report writes the totals. The world and
 * trace are held by reference and must outlive the counter.
 */
#include "platform/engine/EmptyHandleCounter.h"

#include <optional>

#include "platform/engine/Trace.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/World.h"

namespace frock {

namespace {

// Finds which of a behaviour's fields lies at an address.
class FieldAt : public Fields {
  public:
    explicit FieldAt(const void* address) : address_(address) {}
    void field(std::string_view name, FieldPtr ptr) override {
        if (!found_) std::visit([&](auto* p) { look(name, p); }, ptr);
    }
    const std::optional<std::string>& found() const { return found_; }

  private:
    template <class T>
    void look(std::string_view name, const T* p) {
        if (static_cast<const void*>(p) == address_) found_ = std::string(name);
    }
    // Vector fields pick this overload, which compares each element's address: a handle that is
    // the third element of a field named cloth is found as "cloth[2]".
    template <class T>
    void look(std::string_view name, const std::vector<T>* v) {
        for (std::size_t i = 0; i < v->size(); ++i)
            if (static_cast<const void*>(&(*v)[i]) == address_)
                found_ = std::string(name) + "[" + std::to_string(i) + "]";
    }
    const void* address_;
    std::optional<std::string> found_;
};

std::optional<std::string> fieldOf(const Behaviour& b, const void* handle) {
    FieldAt finder(handle);
    // Binding only names the fields; nothing of the behaviour changes.
    const_cast<Behaviour&>(b).bind(finder);
    return finder.found();
}

nlohmann::json describe(const Behaviour* b, const std::string& field) {
    return {{"behaviour", b ? b->className() : ""},
            {"object", b ? b->object().name() : ""},
            {"field", field}};
}

}  // namespace

EmptyHandleCounter::EmptyHandleCounter(const World& world, Trace& trace)
    : world_(world), trace_(trace) {
    EmptyHandleWatch::set(this);
}

EmptyHandleCounter::~EmptyHandleCounter() {
    // Clears the watch only if it is still this one, so a counter registered later stays in place.
    if (EmptyHandleWatch::get() == this) EmptyHandleWatch::set(nullptr);
}

nlohmann::json EmptyHandleCounter::whose(const void* handle) const {
    // Looking at the running behaviour first avoids a walk of the whole world when the handle is
    // its own field.
    const Behaviour* running = RunningBehaviour::current();
    if (running)
        if (auto field = fieldOf(*running, handle)) return describe(running, *field);
    nlohmann::json found;
    world_.forEach([&](const Object& o) {
        if (!found.is_null()) return;
        for (const auto& b : o.behaviours())
            if (auto field = fieldOf(*b, handle)) {
                found = describe(b.get(), *field);
                return;
            }
    });
    // A copy of a handle, or one a behaviour looked up by name: whose code it was.
    return found.is_null() ? describe(running, "") : found;
}

void EmptyHandleCounter::emptyHandle(const void* handle, const char* verb) {
    nlohmann::json fields = whose(handle);
    fields["verb"] = verb;
    // The key covers behaviour, object, field and verb, so two verbs on one handle are counted
    // apart.
    const std::string key = fields.dump();
    Seen& seen = seen_[key];
    // The count is tested before it grows: the first call sees 0 and traces, while the fifth sees
    // 4, leaves 5 and traces nothing.
    if (seen.count++ == 0) {
        seen.fields = fields;
        trace_.event("empty_handle", fields);
    }
}

// Nothing is reset here, so a second call would write every total again.
void EmptyHandleCounter::report() {
    for (auto& [key, seen] : seen_) {
        nlohmann::json fields = seen.fields;
        fields["count"] = seen.count;
        trace_.event("empty_handle", fields);
    }
}

}  // namespace frock
