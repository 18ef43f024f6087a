#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Routine.h"

namespace frock {

// A value as the driver's `state` reports it; monostate is null.
using StateValue = std::variant<std::monostate, bool, int, double, std::string, Vec3>;

struct Operation {
    std::string name;
    bool takesInt = false;
    std::function<void(Behaviour&, int)> call;
};

struct RoutineEntry {
    std::string name;
    std::function<Routine(Behaviour&)> make;
};

struct StaticField {
    std::string name;  // "Class.member"
    std::function<StateValue()> read;
    std::function<void()> reset;  // back to the value it had at start-up
};

// One behaviour class as the engine knows it: how to make it, which
// operations buttons may call, its Timed routines and its static members.
struct BehaviourType {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;  // empty for a statics-only class
    std::vector<Operation> operations;
    std::vector<RoutineEntry> routines;
    std::vector<StaticField> statics;

    const Operation* operation(std::string_view name) const;
    const RoutineEntry* routine(std::string_view name) const;
    std::unique_ptr<Behaviour> create() const;
};

class Registry {
  public:
    static Registry& instance();
    BehaviourType& add(std::string name);
    const BehaviourType* find(std::string_view name) const;
    const BehaviourType* find(std::type_index type) const;
    void bindType(std::type_index type, const BehaviourType& t) { byType_[type] = &t; }
    // Every static member of every class, sorted by "Class.member".
    std::vector<const StaticField*> statics() const;
    // Puts every static member back to its start-up value (a fresh run).
    void resetStatics() const;
    std::vector<const BehaviourType*> types() const;

  private:
    std::map<std::string, std::unique_ptr<BehaviourType>, std::less<>> types_;
    std::map<std::type_index, const BehaviourType*> byType_;
};

struct Registered {
    const BehaviourType* type;
};

namespace detail {
template <class T>
StateValue toState(const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<int>(v);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(v);
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Vec3>)
        return v;
    else if constexpr (std::is_same_v<T, ObjectRef>) {
        if (Object* o = v.get()) return o->name();
        return std::monostate{};
    } else {
        // A handle to a behaviour reads as its object's name.
        if (auto* b = v.get()) return b->object().name();
        return std::monostate{};
    }
}
}  // namespace detail

// Builds a registration next to its class:
//   const Registered LoadingScene::registration =
//       registerBehaviour<LoadingScene>("LoadingScene").op("LoadScene", ...);
template <class B>
class TypeBuilder {
  public:
    explicit TypeBuilder(BehaviourType& t) : t_(t) {}

    TypeBuilder& op(std::string name, void (B::*fn)()) {
        t_.operations.push_back(
            {std::move(name), false, [fn](Behaviour& b, int) { (static_cast<B&>(b).*fn)(); }});
        return *this;
    }
    TypeBuilder& op(std::string name, void (B::*fn)(int)) {
        t_.operations.push_back({std::move(name), true,
                                 [fn](Behaviour& b, int arg) { (static_cast<B&>(b).*fn)(arg); }});
        return *this;
    }
    TypeBuilder& routine(std::string name, Routine (B::*fn)()) {
        t_.routines.push_back(
            {std::move(name), [fn](Behaviour& b) { return (static_cast<B&>(b).*fn)(); }});
        return *this;
    }
    template <class T>
    TypeBuilder& stat(std::string member, T* ptr) {
        T initial = *ptr;
        t_.statics.push_back({t_.name + "." + member, [ptr] { return detail::toState(*ptr); },
                              [ptr, initial] { *ptr = initial; }});
        return *this;
    }
    operator Registered() const { return {&t_}; }  // NOLINT

  private:
    BehaviourType& t_;
};

template <class B>
TypeBuilder<B> registerBehaviour(std::string name) {
    BehaviourType& t = Registry::instance().add(std::move(name));
    if constexpr (std::is_base_of_v<Behaviour, B> && std::is_default_constructible_v<B>) {
        t.make = [] { return std::make_unique<B>(); };
        Registry::instance().bindType(typeid(B), t);
    }
    return TypeBuilder<B>(t);
}

}  // namespace frock
