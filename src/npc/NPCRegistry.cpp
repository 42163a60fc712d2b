/*
 * Keeps the list of soldiers' brains and picks their targets from it. FindClosestTarget refreshes
 * the player's tracking, takes the nearest enemy from nearestHostile, weighs the player against it
 * and writes the choice straight into the asking brain. The list holds handles, so a destroyed
 * brain reads as none and is skipped until UnregisterNPC prunes it. Move orders walk the same
 * list.
 */
#include "npc/NPCRegistry.h"

#include <algorithm>

#include "core/Faction.h"
#include "npc/AI.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

namespace {
constexpr float kProneRangeFactor = 0.75f;
}  // namespace

void NPCRegistry::describe(TypeBuilder<NPCRegistry>& t) {
    (void)t;
}

NPCRegistry* NPCRegistry::of(World& world) {
    const GameObject* manager = world.find(kObjectName);
    return manager ? manager->getComponent<NPCRegistry>() : nullptr;
}

void NPCRegistry::onStarted() {
    player_.find();
}

void NPCRegistry::RegisterNPC(AI& brain) {
    if (!isRegistered(brain)) {
        Npcs.emplace_back(&brain);
    }
}

void NPCRegistry::UnregisterNPC(AI* brain) {
    // Prunes entries of destroyed brains in the same pass, so a null argument does only that.
    std::erase_if(Npcs, [brain](const Handle<AI>& entry) { return entry.get() == brain || !entry; });
}

bool NPCRegistry::isRegistered(const AI& brain) const {
    return std::any_of(Npcs.begin(), Npcs.end(), [&brain](const Handle<AI>& e) { return e.get() == &brain; });
}

std::vector<AI*> NPCRegistry::liveNpcs() const {
    std::vector<AI*> live;
    for (const Handle<AI>& entry : Npcs) {
        if (AI* brain = entry.get()) {
            live.push_back(brain);
        }
    }
    return live;
}

// How near the player must be to be picked: the full distance, or less while they crouch or lie down
// unheard.
float NPCRegistry::playerRange(const AI& brain, float distance) const {
    if (brain.heardThePlayer()) {
        return distance;
    }
    if (player_.crouched()) {
        return distance * brain.sneakRange();
    }
    if (player_.prone()) {
        // Prone tightens the crouched range further: with a distance of 40 and a sneak range of
        // 0.5, a crouched player is picked within 20 and a prone one within 15.
        return distance * brain.sneakRange() * kProneRangeFactor;
    }
    return distance;
}

AI* NPCRegistry::nearestHostile(const AI& brain, const Vector3& myPos, float distance, int myFaction) const {
    const std::optional<Faction> mine = factionFromInt(myFaction);
    // A number that maps to no faction has no enemies, so such a brain gets no soldier as target.
    if (!mine) {
        return nullptr;
    }
    AI* nearest = nullptr;
    float nearestDistance = distance;
    for (const Handle<AI>& entry : Npcs) {
        AI* other = entry.get();
        // A soldier switched off (dead, or not yet fighting) is nobody's target.
        if (other == nullptr || other == &brain || !other->isActiveAndEnabled()) {
            continue;
        }
        const std::optional<Faction> theirs = factionFromInt(other->factionNumber());
        const float d = Vector3::distance(myPos, other->transform().position());
        // The comparison is strict: of two enemies equally near, the one registered first wins.
        if (theirs && isHostile(*mine, *theirs) && d < distance && d < nearestDistance) {
            nearest = other;
            nearestDistance = d;
        }
    }
    return nearest;
}

void NPCRegistry::FindClosestTarget(AI& brain, const Vector3& myPos, float distance, int myFaction) {
    player_.find();
    AI* nearest = nearestHostile(brain, myPos, distance, myFaction);
    const float nearestDistance =
        nearest ? Vector3::distance(myPos, nearest->transform().position()) : distance;
    const bool playerSide = myFaction == static_cast<int>(Faction::PlayerSide);
    const bool canPickPlayer = player_.found() && factionFromInt(myFaction).has_value();
    const float playerDistance = canPickPlayer ? Vector3::distance(myPos, player_.position()) : 0.0f;
    const bool playerNearest = canPickPlayer && !playerSide &&
                               playerDistance < playerRange(brain, distance) &&
                               playerDistance < nearestDistance;
    // A hunting brain takes a tracked player at any distance and in any stance, even with an enemy
    // soldier nearer.
    if (playerNearest || (brain.huntsPlayer() && player_.found())) {
        brain.targetPlayer(player_.object(), player_.eyeHeight());
    } else if (nearest != nullptr) {
        brain.targetSoldierInSight(*nearest);
    }
}

void NPCRegistry::MoveFolowingNpcs(const Vector3& position) {
    bool answered = false;
    // Walks a separate list of pointers, so a brain that joins or leaves the registry during an
    // order does not upset the loop.
    for (AI* brain : liveNpcs()) {
        if (!brain->takesMoveOrders() || brain->factionNumber() != static_cast<int>(Faction::PlayerSide)) {
            continue;
        }
        brain->GoToPosition(position, true);
        // Passes true until one soldier has answered. The call stands left of the || so that it
        // still runs for the others afterwards.
        answered = brain->answerMoveOrder(!answered) || answered;
    }
}

}  // namespace fl
