#include "platform/scene/Behaviour.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Registry.h"

namespace frock {

Behaviour::~Behaviour() {
    // Only a behaviour that has been part of a running scene has routines
    // or tweens to end; one built with a scene that never ran has none (and
    // may be going away on the loading thread).
    if (installed_ && object_ && object_->world().hasEngine()) {
        Engine& e = object_->world().engine();
        e.scheduler().cancel(*this);
        e.tweens().forgetBehaviour(*this);
    }
}

Context& Behaviour::game() const {
    return object_->world().engine().context();
}

BehaviourTweens Behaviour::tweens() const {
    return BehaviourTweens(object_->world().engine().tweens(), *this);
}

void Behaviour::run(Routine r) {
    Engine& e = object_->world().engine();
    e.scheduler().start(*this, std::move(r), e.time().frame());
}

const std::string& Behaviour::className() const {
    static const std::string unknown = "(unregistered)";
    return type_ ? type_->name : unknown;
}

void Behaviour::startRoutine(std::string_view name) {
    const RoutineEntry* r = type_ ? type_->routine(name) : nullptr;
    if (!r) {
        game().warn(className() + ": no Timed routine named " + std::string(name));
        return;
    }
    run(r->make(*this));
}

}  // namespace frock
