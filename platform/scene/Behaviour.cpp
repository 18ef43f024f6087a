#include "platform/scene/Behaviour.h"

#include "platform/scene/Registry.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"

namespace frock {

Behaviour::~Behaviour() {
    // Only a behaviour that has been part of a running scene has routines
    // or tweens to end; one built with a scene that never ran has none (and
    // may be going away on the loading thread).
    if (installed_ && object_)
        if (SceneHost* host = object_->world().host()) host->forget(*this);
}

Context& Behaviour::game() const {
    return object_->world().host()->context();
}

BehaviourTweens Behaviour::tweens() const {
    return BehaviourTweens(object_->world().host()->tweens(), *this);
}

void Behaviour::run(Routine r) {
    object_->world().host()->startRoutine(*this, std::move(r));
}

const std::string& Behaviour::className() const {
    static const std::string unknown = "(unregistered)";
    return type_ ? type_->name : unknown;
}

void Behaviour::startRoutine(std::string_view name) {
    const RoutineEntry* r = type_ ? type_->routine(name) : nullptr;
    if (!r) {
        object_->world().host()->warn(className() + ": no Timed routine named " +
                                      std::string(name));
        return;
    }
    run(r->make(*this));
}

}  // namespace frock
