#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/time/DelayedCalls.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/world/GameObject.h"
#include "platform/world/Handle.h"
#include "platform/world/PhaseList.h"

namespace fl {

class Engine;
class Log;
class Time;

// All scene objects of the running game and their life cycle: activation, the per-frame phases,
// spawning copies of templates and deferred destruction.
class World {
  public:
    World(Engine& engine, ComponentRegistry& registry, const Time& time, Log& log);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }
    ComponentRegistry& registry() const { return registry_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    Log& log() const { return log_; }

    // A new active object; its components run their created and enabled hooks as they are added.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // Copies a template's whole tree; references inside it point into the copy. Created and enabled run
    // before this returns; started runs before the copy's first frame update.
    GameObject* spawn(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                      Transform* parent = nullptr);
    GameObject* spawn(const GameObject& source);
    // Takes effect at the end of the frame; until then the object gets no further calls.
    void destroy(GameObject& object);

    // An active object by name or by path from a root ("Canvas/Panel").
    GameObject* find(std::string_view path) const;
    // The same, inactive objects included (an active match wins for a bare name).
    GameObject* findIncludingInactive(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;

    // Objects made while a batch is open stay dormant; closing the batch activates them together, in
    // execution order, the way a scene file or a spawned copy comes to life.
    GameObject& createDormant(std::string name, Transform* parent);
    void activateBatch(const std::vector<GameObject*>& objects);
    void makeTemplate(GameObject& root);
    // Building a dormant object: set its own active flag and attach components without any hook.
    void setDormantActive(GameObject& object, bool active) { object.activeSelf_ = active; }
    Component& attachDormant(GameObject& object, std::unique_ptr<Component> component, bool enabled);
    // Removes a dormant tree at once, without hooks: what a failed scene load leaves behind.
    void discard(GameObject& root) { destroyNow(root); }

    // Frame phases.
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void runGui();
    void flushDestroys();

    // Called by scene objects and components.
    void objectActiveChanged(GameObject& object, bool wasActive);
    void componentAdded(Component& component);
    void componentEnabledChanged(Component& component);
    PhaseList::Key keyOf(const Component& c) const { return {c.type().priority(), c.order_}; }
    // Rises whenever an object changes layer, so systems that mirror layers look only then.
    std::uint64_t layerEpoch() const { return layerEpoch_; }
    void layerChanged() { ++layerEpoch_; }
    // Keeps the objects by tag, so a lookup by tag reads only the objects that carry it.
    void tagChanged(GameObject& object, const std::string& old);

  private:
    std::vector<GameObject*> subtree(GameObject& root) const;
    // A batch (a loaded scene, a spawned copy) also creates the inactive components whose type asks for it.
    void runActivation(const std::vector<GameObject*>& objects, bool batch = false);
    void goLive(Component& c);
    void goDormant(Component& c, bool callHook);
    void deactivateTree(GameObject& root);
    void addToPhases(Component& c);
    void removeFromPhases(Component& c);
    void destroyNow(GameObject& object);
    GameObject& copyTree(const GameObject& source, Transform* parent,
                         std::vector<std::pair<Object*, Object*>>& map, std::vector<GameObject*>& made);
    static bool canRun(const Component& c);
    static bool createsWhileInactive(const Component& c);
    const std::vector<GameObject*>& withTag(std::string_view tag) const;
    void untag(GameObject& object, const std::string& tag);

    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view tag) const { return std::hash<std::string_view>{}(tag); }
    };

    Engine& engine_;
    ComponentRegistry& registry_;
    Log& log_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;
    std::vector<Handle<Component>> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    PhaseList update_;
    PhaseList fixedUpdate_;
    PhaseList lateUpdate_;
    PhaseList gui_;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t layerEpoch_ = 0;
};

template <class T>
T* World::findComponent() const {
    for (const auto& object : objects_) {
        if (object->activeInHierarchy() && !object->isPendingDestroy()) {
            if (T* found = object->getComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace fl
