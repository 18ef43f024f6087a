/*
 * Keeps the table of behaviour classes and finds them by name or by C++ type. Registration fills
 * it through add() and bindType(). The registry owns each entry through a unique_ptr, so pointers
 * to a BehaviourType stay good as the map grows.
 */
#include "platform/scene/Registry.h"

#include <algorithm>
#include <stdexcept>

namespace frock {

const Operation* BehaviourType::operation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

const RoutineEntry* BehaviourType::routine(std::string_view n) const {
    for (const auto& r : routines)
        if (r.name == n) return &r;
    return nullptr;
}

std::unique_ptr<Behaviour> BehaviourType::create() const {
    if (!make) return nullptr;
    auto b = make();
    // With the type set here, Object::attach() can skip its own lookup.
    b->type_ = this;
    return b;
}

Registry& Registry::instance() {
    // Built on the first call, so registrations run by static initialisers find it ready in
    // whatever order they come.
    static Registry r;
    return r;
}

BehaviourType& Registry::add(std::string name) {
    // A new name gets a null slot, so a filled one means a repeat.
    auto& slot = types_[name];
    // Two registrations of one name are a programming error caught at start-up.
    if (slot) throw std::logic_error("behaviour registered twice: " + name);
    slot = std::make_unique<BehaviourType>();
    slot->name = std::move(name);
    return *slot;
}

const BehaviourType* Registry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const BehaviourType* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const StaticField*> Registry::statics() const {
    std::vector<const StaticField*> out;
    for (const auto& [_, t] : types_)
        for (const auto& s : t->statics) out.push_back(&s);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

void Registry::resetStatics() const {
    for (const auto& [_, t] : types_)
        for (const auto& s : t->statics) s.reset();
}

std::vector<const BehaviourType*> Registry::types() const {
    std::vector<const BehaviourType*> out;
    for (const auto& [_, t] : types_) out.push_back(t.get());
    return out;
}

}  // namespace frock
