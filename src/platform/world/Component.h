#pragma once

#include <cstdint>
#include <string_view>

#include "platform/scene/MethodArg.h"
#include "platform/time/Routine.h"
#include "platform/world/ComponentPool.h"
#include "platform/world/Object.h"

namespace fl {

class Collider;
class Engine;
class GameObject;
class Transform;
class TypeInfo;
class World;
struct Collision;

// A behaviour attached to a scene object. The engine calls its hooks: created when the object is first
// active, enabled on every activation (before started), started once before the first frame update,
// then frame, physics-step and late updates while active and enabled, disabled on deactivation and
// destroyed at the end of the frame it was destroyed in.
class Component : public Object {
  public:
    ~Component() override = default;

    static void* operator new(std::size_t size) { return ComponentPool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ComponentPool::release(p, size); }

    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onStarted() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onGui() {}
    virtual void onDisabled() {}
    virtual void onDestroyed() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onApplicationPause(bool) {}
    // Once, as the application ends, before its scenes are torn down.
    virtual void onApplicationQuit() {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }

    // Timed routines belong to this component: they stop when its object is deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine, std::string_view name = {});
    void stopRoutine(RoutineHandle handle);
    void stopRoutines(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineHandle handle) const;

    // Calls a method of this component by name after `delay` seconds of game time.
    void invoke(std::string_view method, float delay);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;

    // Calls a method of this component by name now; false when the type has no such method.
    bool call(std::string_view method, const MethodArg& arg = {});

  private:
    friend class GameObject;
    friend class TypeInfo;
    friend class World;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint64_t order_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // enabled hook has run and the component is on the phase lists
    bool started_ = false;
};

}  // namespace fl
