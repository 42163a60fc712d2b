/*
 * Keeps ready-made, inactive copies of templates and hands them out in a ring. Filling happens
 * once, on start or on the first request, and corrects unusable slots to size 0. Spawning and
 * recycling both go through one slot check, which fills first and refuses slot 0, unknown slots
 * and empty ones. Spawning takes the copy at the slot's ring position, whether or not it is still
 * in use, while recycling switches a copy off without moving that position.
 */
#include "weapons/ZuboObjectPool.h"

#include <algorithm>

#include "core/PlayerSlot.h"
#include "platform/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/Log.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

void ZuboObjectPool::describe(TypeBuilder<ZuboObjectPool>& t) {
    t.field("objRegistry", &ZuboObjectPool::objRegistry);
}

ZuboObjectPool* ZuboObjectPool::instance() {
    return SingleInstance<ZuboObjectPool>::get();
}

void ZuboObjectPool::onCreated() {
    if (!SingleInstance<ZuboObjectPool>::claim(*this)) {
        engine().log().warning("ZuboObjectPool: a second pool in the scene is not used");
    }
}

void ZuboObjectPool::onStarted() {
    fill();
}

void ZuboObjectPool::onDestroyed() {
    SingleInstance<ZuboObjectPool>::release(*this);
}

// Filled at start, or at the first request when another component's start asks first.
void ZuboObjectPool::fill() {
    if (filled_) {
        return;
    }
    // Set before the copying, so a request that arrives while copies are being made does not start
    // a second filling.
    filled_ = true;
    for (std::size_t i = 0; i < objRegistry.size(); ++i) {
        MultiDimensionalPool& s = objRegistry[i];
        if (s.poolSize < 0) {
            engine().log().warning("ZuboObjectPool: slot " + std::to_string(i) + " has a negative size; it holds nothing");
            // Has to be 0 before the cast below: a negative size would become a huge std::size_t,
            // and reserve would throw.
            s.poolSize = 0;
        }
        if (!s.obj && s.poolSize > 0) {
            engine().log().warning("ZuboObjectPool: slot " + std::to_string(i) + " has no template; it holds nothing");
            s.poolSize = 0;
        }
        s.pooledObjs.reserve(static_cast<std::size_t>(s.poolSize));
        for (int n = 0; n < s.poolSize; ++n) {
            // A failed copy still takes its place, so pooledObjs stays as long as poolSize, and
            // SpawnPooledObj tries that place again.
            s.pooledObjs.emplace_back(makeCopy(s));
        }
    }
}

GameObject* ZuboObjectPool::makeCopy(MultiDimensionalPool& s) {
    const GameObject* source = s.obj.get();
    if (source == nullptr) {
        return nullptr;
    }
    GameObject* copy = engine().world().spawn(*source, transform().position(), Quaternion::identity(), &transform());
    if (copy == nullptr) {
        return nullptr;
    }
    ++copiesMade_;
    copy->setActive(false);
    const PlayerSlot* player = PlayerSlot::get();
    const GameObject* body = player != nullptr ? player->playerObject() : nullptr;
    // Set up once per copy, against the player's body as it is at this moment; without a body no
    // pairs are ignored.
    if (s.ignorePlayerCollision && body != nullptr) {
        PhysicsSystem& physics = engine().physics();
        for (Collider* capsule : body->getComponents<CapsuleCollider>()) {
            for (Collider* mine : copy->getComponentsInChildren<Collider>(true)) {
                physics.ignoreCollision(*mine, *capsule);
            }
        }
    }
    return copy;
}

MultiDimensionalPool* ZuboObjectPool::slot(int index, const char* use) {
    // Requests can come before onStarted, and the checks below need the sizes that fill has
    // corrected.
    fill();
    if (index <= 0 || index >= static_cast<int>(objRegistry.size()) ||
        objRegistry[static_cast<std::size_t>(index)].pooledObjs.empty()) {
        engine().log().warning(std::string("ZuboObjectPool: ") + use + " slot " + std::to_string(index) +
                               ", which holds nothing");
        return nullptr;
    }
    return &objRegistry[static_cast<std::size_t>(index)];
}

GameObject* ZuboObjectPool::SpawnPooledObj(int objRegIndex, const Vector3& spawnPosition,
                                           const Quaternion& spawnRotation) {
    MultiDimensionalPool* s = slot(objRegIndex, "spawn from");
    if (s == nullptr) {
        return nullptr;
    }
    // The slot check guarantees at least one copy, so the clamp range and the modulo are valid.
    // With 3 copies and nextActive 2, copy 2 is taken and nextActive wraps to 0.
    const auto at = static_cast<std::size_t>(std::clamp(s->nextActive, 0, s->poolSize - 1));
    s->nextActive = (static_cast<int>(at) + 1) % s->poolSize;
    // A copy taken down with something it was stuck to is made again, so the ring stays whole.
    if (!s->pooledObjs[at]) {
        s->pooledObjs[at] = Handle<GameObject>(makeCopy(*s));
    }
    GameObject* copy = s->pooledObjs[at].get();
    if (copy == nullptr) {
        return nullptr;
    }
    // A copy may have been attached to something else since its last use; this brings it back
    // under the pool.
    copy->transform().setParent(&transform());
    copy->setActive(true);
    copy->transform().setPosition(spawnPosition);
    copy->transform().setRotation(spawnRotation);
    return copy;
}

GameObject* ZuboObjectPool::RecyclePooledObj(int objRegIndex, GameObject& obj) {
    MultiDimensionalPool* s = slot(objRegIndex, "recycle into");
    if (s == nullptr) {
        return nullptr;
    }
    // Compares against this slot's copies alone, so a copy from another slot is refused and left
    // as it is.
    if (std::find(s->pooledObjs.begin(), s->pooledObjs.end(), &obj) == s->pooledObjs.end()) {
        engine().log().warning("ZuboObjectPool: " + obj.name() + " is not a copy of slot " + std::to_string(objRegIndex));
        return nullptr;
    }
    obj.transform().setParent(&transform());
    obj.setActive(false);
    return &obj;
}

}  // namespace fl
