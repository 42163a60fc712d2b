/*
 * Passes a hit on one body part to the health component of the soldier it belongs to. The way
 * there leads through the brain in AIComponent; with no brain or no health the hit is dropped with
 * a warning. Before forwarding, it adds the part's rigidbody, force and head shot data. The state
 * kept between hits is headShotState, cleared on enabling and set after a killing head shot, so
 * order around the forwarded call matters.
 */
#include "npc/LocationDamage.h"

#include <cmath>
#include <string>

#include "npc/AI.h"
#include "npc/CharacterDamage.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {
constexpr const char* kNoBrainMessage =
    "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script "
    "component, please set reference in inspector.";
}

void LocationDamage::describe(TypeBuilder<LocationDamage>& t) {
    t.field("AIComponent", &LocationDamage::AIComponent)
        .field("damageMultiplier", &LocationDamage::damageMultiplier)
        .field("damageForce", &LocationDamage::damageForce)
        .field("headShot", &LocationDamage::headShot)
        .field("thisRigidBody", &LocationDamage::thisRigidBody);
}

void LocationDamage::onEnabled() {
    headShotState = false;
    if (!thisRigidBody) {
        thisRigidBody = Handle<Rigidbody>(gameObject().getComponent<Rigidbody>());
    }
}

void LocationDamage::ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos,
                                 const GameObject* attacker, bool isPlayer, bool isExplosion) {
    SoldierHit hit;
    hit.damage = damage;
    hit.attackDir = attackDir;
    hit.attackerPos = attackerPos;
    hit.attacker = attacker;
    hit.isPlayer = isPlayer;
    hit.isExplosion = isExplosion;
    ApplyDamage(hit);
}

void LocationDamage::ApplyDamage(const SoldierHit& incoming) {
    AI* brain = AIComponent.get();
    CharacterDamage* character = brain ? brain->health() : nullptr;
    // The brain may hold no reference to its health; the component is then looked up on the
    // brain's own object.
    if (character == nullptr && brain != nullptr) {
        character = brain->gameObject().getComponent<CharacterDamage>();
    }
    if (character == nullptr) {
        engine().log().warning(std::string(kNoBrainMessage) + " (" + gameObject().name() + ")");
        return;
    }
    // Works on a copy because the incoming hit is const. With a multiplier of 3, a player's hit of
    // 20 becomes 60, while another soldier's 20 stays 20.
    SoldierHit hit = incoming;
    if (hit.isPlayer) {
        hit.damage *= damageMultiplier;
    }
    hit.hitBody = thisRigidBody.get();
    hit.bodyForce = damageForce;
    hit.headShot = headShotEarned(hit);
    hit.headShotSound = headShot;
    // Must be read before the hit lands; afterwards a fresh kill and an old one look the same.
    const bool wasAlive = !character->isDead();
    character->ApplyDamage(hit);
    // Paid only for the hit that killed: a second pellet on a head already dead pays nothing.
    if (hit.headShot && wasAlive && character->isDead()) {
        headShotState = true;
    }
}

bool LocationDamage::headShotEarned(const SoldierHit& hit) const {
    // An empty clip means the part earns no head shot. The range is strict and runs from this part
    // to the attacker's position: 14.9 earns it, exactly 15 does not.
    return hit.isPlayer && !headShot.empty() && !headShotState && !hit.isExplosion &&
           (transform().position() - hit.attackerPos).length() < kHeadShotRange;
}

bool LocationDamage::receivesHits() const {
    const AI* brain = AIComponent.get();
    // Depends on the brain being switched on, not on hit points.
    return brain != nullptr && brain->enabled();
}

bool LocationDamage::backstabPossible() const {
    const AI* brain = AIComponent.get();
    const CharacterDamage* character = brain ? brain->health() : nullptr;
    return brain != nullptr && brain->playerBehind() && character != nullptr && !character->isDead();
}

void LocationDamage::onCollisionEnter(const Collision& collision) {
    // A live soldier walks through the limbs of a dead one instead of tripping on them.
    const AI* brain = AIComponent.get();
    if (brain == nullptr || !brain->enabled() || brain->health() == nullptr || brain->health()->isDead() ||
        collision.collider == nullptr || collision.thisCollider == nullptr) {
        return;
    }
    const LocationDamage* other = collision.collider->gameObject().getComponent<LocationDamage>();
    if (other != nullptr && other->AIComponent.get() != nullptr && !other->AIComponent->enabled()) {
        // Ignores this one pair of colliders; other limbs are handled as each of them touches.
        engine().physics().ignoreCollision(*collision.thisCollider, *collision.collider);
    }
}

}  // namespace fl
