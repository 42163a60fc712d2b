/*
 * Launches one projectile: takes it from the pool, stops it, pushes it and, for a grenade, passes
 * on the hold strength; a null result means nothing left the pool.
 */
#include "weapons/ProjectileLaunch.h"

#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/world/GameObject.h"
#include "weapons/GrenadeObject.h"
#include "weapons/ZuboObjectPool.h"

namespace fl {

GameObject* launchFromPool(int slot, const Transform& camera, float forward, const Vector3& direction, float impulse,
                           float fireHoldMult) {
    ZuboObjectPool* pool = ZuboObjectPool::instance();
    const float ahead = std::isfinite(forward) ? forward : 0.0f;
    GameObject* projectile =
        pool != nullptr ? pool->SpawnPooledObj(slot, camera.position() + camera.forward() * ahead, camera.rotation())
                        : nullptr;
    if (projectile == nullptr) {
        return nullptr;
    }
    if (Rigidbody* body = projectile->getComponent<Rigidbody>()) {
        // The impulse adds to whatever velocity the body has, so both velocities are zeroed first
        // to make the launch depend on the push alone.
        body->setVelocity({});
        body->setAngularVelocity({});
        const float push = std::isfinite(impulse) ? impulse : 0.0f;
        // A vector of almost no length gives no usable direction, so the camera's forward replaces
        // it.
        const Vector3 along = direction.sqrLength() > 1e-12f ? direction.normalized() : camera.forward();
        body->addForce(along * push, ForceMode::Impulse);
    }
    if (GrenadeObject* grenade = projectile->getComponent<GrenadeObject>()) {
        grenade->thrown(fireHoldMult);
    }
    return projectile;
}

}  // namespace fl
