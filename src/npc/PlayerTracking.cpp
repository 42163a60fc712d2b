/*
 * Answers what a soldier asks about the player through one stored handle. find() fills it from the
 * player slot, and the other queries start from object() and look up the stance, capsule or weapon
 * afresh, so a destroyed player or a swapped weapon shows at the next call. Until find() succeeds,
 * the queries give their fallbacks: zero, false, null or a fixed value.
 */
#include "npc/PlayerTracking.h"

#include "core/PlayerSlot.h"
#include "core/PlayerStance.h"
#include "core/WeaponNoise.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {
constexpr float kNoCapsuleHeight = 2.0f;
// About 31 years in seconds, so a test for a recent shot fails without a case of its own.
constexpr double kNeverFired = 1.0e9;
}  // namespace

bool PlayerTracking::find() {
    // A player who still exists is kept; the slot is read again only once the handle is empty.
    if (!found()) {
        // The player is whoever the main camera follows; a scene without that camera has none.
        const PlayerSlot* slot = PlayerSlot::get();
        player_ = Handle<GameObject>(slot ? slot->playerObject() : nullptr);
    }
    return found();
}

Vector3 PlayerTracking::position() const {
    const GameObject* player = object();
    return player ? player->transform().position() : Vector3::zero();
}

CapsuleCollider* PlayerTracking::capsule() const {
    const GameObject* player = object();
    return player ? player->getComponent<CapsuleCollider>() : nullptr;
}

float PlayerTracking::capsuleHeight() const {
    // The stance's height wins over the collider's. With neither, the height is 2 and eyeHeight()
    // comes to 0.5.
    if (const PlayerStance* s = stance()) {
        return s->capsuleHeight();
    }
    const CapsuleCollider* body = capsule();
    return body ? body->height() : kNoCapsuleHeight;
}

const PlayerStance* PlayerTracking::stance() const {
    const GameObject* player = object();
    return player ? player->getComponent<PlayerStance>() : nullptr;
}

const WeaponNoise* PlayerTracking::weapon() const {
    const GameObject* player = object();
    return player ? player->getComponentInChildren<WeaponNoise>() : nullptr;
}

bool PlayerTracking::crouched() const {
    const PlayerStance* s = stance();
    return s && s->isCrouched();
}

bool PlayerTracking::prone() const {
    const PlayerStance* s = stance();
    return s && s->isProne();
}

bool PlayerTracking::running() const {
    const PlayerStance* s = stance();
    return s && s->isRunning();
}

float PlayerTracking::leanAmount() const {
    const PlayerStance* s = stance();
    return s ? s->leanAmount() : 0.0f;
}

GameObject* PlayerTracking::leanObject() const {
    const PlayerStance* s = stance();
    return s ? s->leanObject() : nullptr;
}

double PlayerTracking::dropTime() const {
    const PlayerStance* s = stance();
    return s ? s->lastDropTime() : -10.0;
}

double PlayerTracking::secondsSinceLoudShot() const {
    const WeaponNoise* w = weapon();
    // The condition covers both cases: no weapon and a silenced weapon each give kNeverFired.
    return w && !w->isSilenced() ? w->secondsSinceLastShot() : kNeverFired;
}

bool PlayerTracking::isPlayerPart(const GameObject& object) const {
    const GameObject* player = this->object();
    if (player == nullptr) {
        return false;
    }
    if (&object == player || object.transform().isChildOf(player->transform())) {
        return true;
    }
    // Tested separately so that a lean object outside the player's own hierarchy still counts.
    const GameObject* lean = leanObject();
    return lean && (&object == lean || object.transform().isChildOf(lean->transform()));
}

}  // namespace fl
