/*
 * Forwards a component's requests to its object and world: the world's schedulers hold routines
 * and delayed calls, and named methods are found through type_. GameObject::addComponent sets
 * gameObject_ only after creating the component, so a component's constructor must not use the
 * methods that go through it.
 */
#include "platform/world/Component.h"

#include "platform/scene/TypeInfo.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}
Engine& Component::engine() const {
    return gameObject_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The flag is already changed, so isActiveAndEnabled() uses the new value during this call.
    world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    // The plain flags are tested first because activeInHierarchy() walks up the parents.
    return enabled_ && live_ && !gameObject_->isPendingDestroy() && gameObject_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine, std::string_view name) {
    if (gameObject_->isPendingDestroy() || !gameObject_->activeInHierarchy()) {
        return {};  // an inactive object runs no routines
    }
    return world().routines().start(*this, std::move(routine), name);
}

void Component::stopRoutine(RoutineHandle handle) {
    // Only the handle is passed, so nothing here checks that the routine belongs to this
    // component.
    world().routines().stop(handle);
}
void Component::stopRoutines(std::string_view name) {
    world().routines().stopNamed(*this, name);
}
void Component::stopAllRoutines() {
    world().routines().stopAll(*this);
}
bool Component::isRoutineRunning(RoutineHandle handle) const {
    return world().routines().isRunning(handle);
}

void Component::invoke(std::string_view method, float delay) {
    // Unlike startRoutine, this does not check first that the object is active.
    world().delayedCalls().schedule(*this, method, delay);
}
void Component::cancelInvoke(std::string_view method) {
    world().delayedCalls().cancel(*this, method);
}
void Component::cancelInvoke() {
    world().delayedCalls().cancelAll(*this);
}
bool Component::isInvoking(std::string_view method) const {
    return world().delayedCalls().pending(*this, method);
}

bool Component::call(std::string_view method, const MethodArg& arg) {
    const MethodInfo* info = type_->method(method);
    if (info == nullptr) {
        return false;
    }
    info->call(*this, arg);
    return true;
}

}  // namespace fl
