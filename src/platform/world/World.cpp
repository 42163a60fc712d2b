/*
 * Owns the scene's objects and takes their components through creation, enabling, start, the
 * per-frame phases and destruction. Activation goes through runActivation(), which creates and
 * enables components in key order; goLive() then enters them in the phase lists and queues their
 * first start for runStarts(). Spawning copies a tree while it is dormant, redirects its internal
 * references and only then activates it. destroy() just marks and queues a tree, and
 * flushDestroys() later runs the last hooks and frees it.
 */
#include "platform/world/World.h"

#include <algorithm>
#include <unordered_map>

#include "platform/services/Log.h"
#include "platform/time/Time.h"

namespace fl {

World::World(Engine& engine, ComponentRegistry& registry, const Time& time, Log& log)
    : engine_(engine), registry_(registry), log_(log), routines_(time), delayedCalls_(time, log) {}

World::~World() {
    // Routines and delayed calls go first, while the components still exist. The onDisabled() and
    // onDestroyed() hooks are not called from here.
    routines_.clear();
    delayedCalls_.clear();
    objects_.clear();
}

GameObject& World::createDormant(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    ref.order_ = nextOrder_++;
    ref.dormant_ = true;
    // Must equal the slot that push_back() fills below, because destroyNow() uses it to reach the
    // object without a search.
    ref.worldIndex_ = objects_.size();
    tagged_[ref.tag()].push_back(&ref);
    objects_.push_back(std::move(object));
    if (parent != nullptr) {
        // The local pose is left as it is, so the new object is placed relative to its parent.
        ref.transform().setParent(parent, false);
    }
    return ref;
}

GameObject& World::createObject(std::string name, Transform* parent) {
    GameObject& object = createDormant(std::move(name), parent);
    object.dormant_ = false;
    return object;
}

Component& World::attachDormant(GameObject& object, std::unique_ptr<Component> component, bool enabled) {
    component->gameObject_ = &object;
    component->enabled_ = enabled;
    component->order_ = nextOrder_++;
    return object.attach(std::move(component));
}

void World::makeTemplate(GameObject& root) {
    for (GameObject* o : subtree(root)) {
        o->dormant_ = false;
    }
    // Only the root carries the mark; createsWhileInactive() finds it from a descendant by walking
    // up the parents.
    root.isTemplate_ = true;
}

// Lists the tree level by level, so a parent precedes its children: A with children B and C, and D
// under B, gives A, B, C, D. The loop uses an index because push_back() may move the vector's
// storage. destroyNow() depends on this order when it walks the list backwards.
std::vector<GameObject*> World::subtree(GameObject& root) const {
    std::vector<GameObject*> out{&root};
    for (std::size_t i = 0; i < out.size(); ++i) {
        for (Transform* child : out[i]->transform().children()) {
            out.push_back(&child->gameObject());
        }
    }
    return out;
}

// The result follows storage order, which destroyNow() disturbs when it fills a gap with the last
// object.
std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o->transform().parent() == nullptr) {
            out.push_back(o.get());
        }
    }
    return out;
}

// Tells whether a component gets onCreated() although its object is inactive. Its type must ask
// for it and it must be enabled, and neither its object nor an ancestor may be a template or still
// dormant.
bool World::createsWhileInactive(const Component& c) {
    if (!c.type().createdWhileInactive() || !c.enabled_ || c.gameObject().isPendingDestroy()) {
        return false;
    }
    for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject().isTemplate() || t->gameObject().dormant_) {
            return false;
        }
    }
    return true;
}

bool World::canRun(const Component& c) {
    return !c.gameObject().isPendingDestroy() && c.gameObject().activeInHierarchy();
}

void World::activateBatch(const std::vector<GameObject*>& objects) {
    // The flags are cleared on all objects before any hook runs, since one dormant ancestor is
    // enough to make createsWhileInactive() refuse.
    for (GameObject* o : objects) {
        o->dormant_ = false;
    }
    runActivation(objects, true);
}

// Collects the components first, then makes two passes, so each onCreated() in the group has run
// before the first onEnabled() that this call makes. With `batch` set, components that are created
// while inactive are collected too; they get onCreated() but do not go live.
void World::runActivation(const std::vector<GameObject*>& objects, bool batch) {
    std::vector<Component*> components;
    for (GameObject* o : objects) {
        const bool active = o->activeInHierarchy();
        for (const auto& c : o->components_) {
            if (active || (batch && createsWhileInactive(*c))) {
                components.push_back(c.get());
            }
        }
    }
    std::stable_sort(components.begin(), components.end(),
                     [this](const Component* a, const Component* b) { return keyOf(*a) < keyOf(*b); });
    for (Component* c : components) {
        // Checked again here because an earlier hook may have deactivated or destroyed the object.
        // The flag is set before the call, so a nested activation cannot create the component
        // twice.
        if ((canRun(*c) || createsWhileInactive(*c)) && !c->created_) {
            c->created_ = true;
            c->onCreated();
        }
    }
    for (Component* c : components) {
        if (canRun(*c) && c->enabled_ && !c->live_) {
            goLive(*c);
        }
    }
}

void World::goLive(Component& c) {
    // The flag, the phase lists and the start queue are updated before the hook, so an onEnabled()
    // that disables its own component finds a complete state for goDormant() to undo.
    c.live_ = true;
    addToPhases(c);
    if (!c.started_) {
        startQueue_.emplace_back(&c);
    }
    c.onEnabled();
}

void World::goDormant(Component& c, bool callHook) {
    if (!c.live_) {
        return;
    }
    c.live_ = false;
    removeFromPhases(c);
    if (callHook) {
        c.onDisabled();
    }
}

void World::addToPhases(Component& c) {
    const std::uint32_t hooks = c.type().hooks();
    // The key must be the same here as in removeFromPhases(), because PhaseList looks a component
    // up by its key and ignores the removal if it is not found there.
    const PhaseList::Key key = keyOf(c);
    if (hooks & kHookUpdate)
        update_.add(c, key);
    if (hooks & kHookFixedUpdate)
        fixedUpdate_.add(c, key);
    if (hooks & kHookLateUpdate)
        lateUpdate_.add(c, key);
    if (hooks & kHookGui)
        gui_.add(c, key);
}

void World::removeFromPhases(Component& c) {
    const std::uint32_t hooks = c.type().hooks();
    const PhaseList::Key key = keyOf(c);
    if (hooks & kHookUpdate)
        update_.remove(c, key);
    if (hooks & kHookFixedUpdate)
        fixedUpdate_.remove(c, key);
    if (hooks & kHookLateUpdate)
        lateUpdate_.remove(c, key);
    if (hooks & kHookGui)
        gui_.remove(c, key);
}

void World::objectActiveChanged(GameObject& object, bool wasActive) {
    const bool nowActive = object.activeInHierarchy();
    if (wasActive == nowActive) {
        return;
    }
    if (nowActive) {
        // The subtree may hold objects that are switched off themselves; runActivation() checks
        // each one and leaves their components out of going live.
        runActivation(subtree(object));
    } else {
        deactivateTree(object);
    }
}

void World::deactivateTree(GameObject& root) {
    for (GameObject* o : subtree(root)) {
        for (const auto& c : o->components_) {
            goDormant(*c, true);
            // Routines stop when the object is deactivated, but not when only the component is
            // disabled. Delayed calls are left alone until destroyNow().
            routines_.stopAll(*c);
        }
    }
}

void World::componentAdded(Component& component) {
    component.order_ = nextOrder_++;
    if (canRun(component)) {
        // Goes over all components of the object; the created_ and live_ flags keep those already
        // running from being set up again.
        runActivation({&component.gameObject()});
    }
}

void World::componentEnabledChanged(Component& c) {
    // On an inactive object the new setting has no effect yet; runActivation() reads enabled_ when
    // the object becomes active.
    if (!canRun(c)) {
        return;
    }
    if (c.enabled_) {
        runActivation({&c.gameObject()});
    } else {
        goDormant(c, true);
    }
}

// Copies parent before children and records each source and copy pair in `map`. Field values are
// copied as they are, so references still point into the source tree until spawn() remaps them.
GameObject& World::copyTree(const GameObject& source, Transform* parent,
                            std::vector<std::pair<Object*, Object*>>& map, std::vector<GameObject*>& made) {
    GameObject& copy = createDormant(source.name(), parent);
    copy.setTag(source.tag_);
    copy.layer_ = source.layer_;
    copy.activeSelf_ = source.activeSelf_;
    copy.transform().setLocalPosition(source.transform().localPosition());
    copy.transform().setLocalRotation(source.transform().localRotation());
    copy.transform().setLocalScale(source.transform().localScale());
    map.emplace_back(const_cast<GameObject*>(&source), &copy);
    made.push_back(&copy);
    for (const auto& c : source.components_) {
        std::unique_ptr<Component> clone = c->type().create();
        for (const auto& field : c->type().fields()) {
            field->copy(*c, *clone);
        }
        clone->gameObject_ = &copy;
        clone->enabled_ = c->enabled_;
        clone->order_ = nextOrder_++;
        map.emplace_back(c.get(), clone.get());
        copy.attach(std::move(clone));
    }
    for (const Transform* child : source.transform().children()) {
        copyTree(child->gameObject(), &copy.transform(), map, made);
    }
    return copy;
}

GameObject* World::spawn(const GameObject& source) {
    return spawn(source, source.transform().position(), source.transform().rotation(), nullptr);
}

GameObject* World::spawn(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    std::vector<std::pair<Object*, Object*>> pairs;
    std::vector<GameObject*> made;
    GameObject& root = copyTree(source, parent, pairs, made);
    // Remapping waits for the whole tree, since a field may refer to an object copied later. A
    // reference to a child of the source becomes one to the copied child; a reference to something
    // outside the tree is kept.
    const std::unordered_map<Object*, Object*> map(pairs.begin(), pairs.end());
    const RemapFn remap = [&map](Object* o) {
        const auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    for (GameObject* o : made) {
        for (const auto& c : o->components_) {
            for (const auto& field : c->type().fields()) {
                field->remap(*c, remap);
            }
        }
    }
    // The pose is set before activation, so onCreated() and onEnabled() already see the final
    // place.
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    activateBatch(made);
    return &root;
}

// Takes the tree out of the phases at once, even in the middle of a run, but frees nothing. A
// repeated call does nothing, so the same object is not queued twice.
void World::destroy(GameObject& object) {
    if (object.pendingDestroy_) {
        return;
    }
    for (GameObject* o : subtree(object)) {
        if (o->pendingDestroy_) {
            continue;
        }
        o->pendingDestroy_ = true;
        for (const auto& c : o->components_) {
            // live_ stays true on purpose: destroyNow() uses it to decide who still gets
            // onDisabled().
            if (c->live_) {
                removeFromPhases(*c);
            }
        }
    }
    destroyQueue_.push_back(&object);
}

void World::flushDestroys() {
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> queue;
        // Hooks run by destroyNow() may call destroy() again. Swapping keeps such additions out of
        // the list being walked, and the outer loop picks them up.
        queue.swap(destroyQueue_);
        for (GameObject* o : queue) {
            destroyNow(*o);
        }
    }
}

void World::destroyNow(GameObject& root) {
    const std::vector<GameObject*> doomed = subtree(root);
    // The whole tree is disabled before any of it hears it is destroyed, as with a deactivation.
    for (GameObject* o : doomed) {
        for (const auto& c : o->components_) {
            if (c->live_) {
                c->live_ = false;
                c->onDisabled();
            }
        }
    }
    for (GameObject* o : doomed) {
        for (const auto& c : o->components_) {
            // A component that never got onCreated() gets no onDestroyed() either.
            if (c->created_) {
                c->onDestroyed();
            }
            routines_.stopAll(*c);
            delayedCalls_.cancelAll(*c);
        }
    }
    // Removes the root from a parent that survives, which would otherwise keep a pointer to a
    // freed child.
    root.transform().detach();
    // Children first, so no transform outlives the parent it points to.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        GameObject* o = *it;
        const std::size_t index = o->worldIndex_;
        untag(*o, o->tag());
        // Fills the gap with the last object and corrects that object's index, so removal does not
        // shift the rest: removing index 1 of 4 moves the object at 3 to 1.
        std::swap(objects_[index], objects_.back());
        objects_[index]->worldIndex_ = index;
        objects_.pop_back();
    }
}

// Runs first starts in rounds, in key order, until nothing is queued or a round starts nothing.
// Components that a start hook brings to life are thus started in a further round of the same
// call.
void World::runStarts() {
    while (!startQueue_.empty()) {
        std::vector<Handle<Component>> queue;
        queue.swap(startQueue_);
        std::vector<Component*> ready;
        for (const auto& h : queue) {
            Component* c = h.get();
            // The handle reads as none if the component was destroyed while it waited.
            if (c == nullptr || c->started_) {
                continue;
            }
            if (c->live_ && canRun(*c)) {
                ready.push_back(c);
            } else if (!c->gameObject().isPendingDestroy()) {
                startQueue_.push_back(h);  // disabled before it started: starts when enabled again
            }
        }
        std::stable_sort(ready.begin(), ready.end(),
                         [this](const Component* a, const Component* b) { return keyOf(*a) < keyOf(*b); });
        bool progressed = false;
        for (Component* c : ready) {
            // Tested again because an earlier start may have disabled this component, and because
            // it can be in `ready` twice: once put back while disabled and once queued by
            // goLive().
            if (!c->started_ && c->live_ && canRun(*c)) {
                c->started_ = true;
                progressed = true;
                c->onStarted();
            }
        }
        // Without this, components waiting to be enabled would be put back in the queue forever
        // and the loop would not end.
        if (!progressed) {
            break;
        }
    }
}

void World::runFixedUpdate() {
    fixedUpdate_.forEach([](Component& c) { c.fixedUpdate(); });
}

void World::runUpdate() {
    update_.forEach([](Component& c) { c.update(); });
}

void World::runLateUpdate() {
    lateUpdate_.forEach([](Component& c) { c.lateUpdate(); });
}

void World::runGui() {
    gui_.forEach([](Component& c) { c.onGui(); });
}

}  // namespace fl

namespace fl {

namespace {

bool findable(const GameObject& o, bool includeInactive = false) {
    return !o.isPendingDestroy() && !o.isTemplate() && (includeInactive || o.activeInHierarchy());
}

// The earliest-made object that passes `match`, so lookups do not depend on storage order.
template <class Match>
GameObject* earliest(const std::vector<std::unique_ptr<GameObject>>& objects, Match match) {
    GameObject* best = nullptr;
    for (const auto& o : objects) {
        if (findable(*o) && match(*o) && (best == nullptr || o->creationOrder() < best->creationOrder())) {
            best = o.get();
        }
    }
    return best;
}

}  // namespace

GameObject* World::find(std::string_view path) const {
    const GameObject* found = findIncludingInactive(path);
    return found != nullptr && findable(*found) ? const_cast<GameObject*>(found) : nullptr;
}

GameObject* World::findIncludingInactive(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // A plain name matches at any depth. An active object wins over an inactive one, and among
    // equals the earliest made.
    if (slash == std::string_view::npos) {
        GameObject* active = earliest(objects_, [&](const GameObject& o) { return o.name() == path; });
        if (active != nullptr) {
            return active;
        }
        GameObject* any = nullptr;
        for (const auto& o : objects_) {
            if (findable(*o, true) && o->name() == path &&
                (any == nullptr || o->creationOrder() < any->creationOrder())) {
                any = o.get();
            }
        }
        return any;
    }
    // With a slash, the first segment must name a root and the rest is followed down from it:
    // "a/b/c" looks for "b/c" under root "a". If several roots share the name, the earliest made
    // one that contains the whole path wins.
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = path.substr(slash + 1);
    GameObject* found = nullptr;
    for (const auto& o : objects_) {
        if (o->transform().parent() != nullptr || o->name() != rootName || !findable(*o, true)) {
            continue;
        }
        if (Transform* t = o->transform().find(rest); t != nullptr && findable(t->gameObject(), true)) {
            if (found == nullptr || o->creationOrder() < found->creationOrder()) {
                found = &t->gameObject();
            }
        }
    }
    return found;
}

// Returns the index's own list, inactive and dying objects included. The reference must not be
// kept across tag changes or destruction, since untag() erases a list that becomes empty.
const std::vector<GameObject*>& World::withTag(std::string_view tag) const {
    static const std::vector<GameObject*> none;
    const auto it = tagged_.find(tag);
    return it == tagged_.end() ? none : it->second;
}

// The old tag has to be passed in, because the object already carries the new one.
void World::tagChanged(GameObject& object, const std::string& old) {
    untag(object, old);
    tagged_[object.tag()].push_back(&object);
}

void World::untag(GameObject& object, const std::string& tag) {
    if (const auto it = tagged_.find(tag); it != tagged_.end()) {
        std::erase(it->second, &object);
        if (it->second.empty()) {
            tagged_.erase(it);
        }
    }
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* best = nullptr;
    for (GameObject* o : withTag(tag)) {
        if (findable(*o) && (best == nullptr || o->creationOrder() < best->creationOrder())) {
            best = o;
        }
    }
    return best;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : withTag(tag)) {
        if (findable(*o)) {
            out.push_back(o);
        }
    }
    // List order is not creation order: tagChanged() appends an old object behind newer ones.
    std::sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) {
        return a->creationOrder() < b->creationOrder();
    });
    return out;
}

}  // namespace fl
