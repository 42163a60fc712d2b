/*
 * Sends copies of a soldier template into the scene one at a time, limited by a delay, a cap on
 * living soldiers and a total. Each update drops dead or vanished soldiers first and only then
 * checks for room, so a death can free a place within the same frame. Spawn prepares the new
 * brain, starts it and gives it a first destination. For wave mode armForWave resets the counters
 * and leaves the spawner paused, so no one comes until pauseSpawning is cleared.
 */
#include "npc/NPCSpawner.h"

#include <algorithm>

#include "core/PlayerSlot.h"
#include "npc/AI.h"
#include "npc/CharacterDamage.h"
#include "npc/WaveManager.h"
#include "npc/WaypointGroup.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

void NPCSpawner::describe(TypeBuilder<NPCSpawner>& t) {
    t.field("NPCPrefab", &NPCSpawner::NPCPrefab)
        .field("spawnDelay", &NPCSpawner::spawnDelay)
        .field("waypointGroup", &NPCSpawner::waypointGroup)
        .field("firstWaypoint", &NPCSpawner::firstWaypoint)
        .field("unlimitedSpawning", &NPCSpawner::unlimitedSpawning)
        .field("huntPlayer", &NPCSpawner::huntPlayer)
        .field("maxActiveNpcs", &NPCSpawner::maxActiveNpcs)
        .field("NpcsToSpawn", &NPCSpawner::NpcsToSpawn)
        .field("pauseSpawning", &NPCSpawner::pauseSpawning)
        .field("WaveManager", &NPCSpawner::WaveManager);
}

bool NPCSpawner::canSpawnFrom(const GameObject* prefab) {
    return prefab != nullptr && prefab->getComponent<AI>() != nullptr;
}

double NPCSpawner::now() const {
    return engine().time().gameTime();
}

void NPCSpawner::onStarted() {
    spawnTime = kNeverSpawned;
}

void NPCSpawner::update() {
    forgetTheDead();
    if (readyToSpawn()) {
        Spawn(NPCPrefab.get());
    }
}

bool NPCSpawner::readyToSpawn() const {
    // The total counts soldiers sent, dead ones included, so deaths make room under the cap but do
    // not extend the total. Unlimited spawning lifts the total alone; the cap and the delay still
    // hold.
    return !pauseSpawning && alive() < maxActiveNpcs && (unlimitedSpawning || spawnedNpcAmt < NpcsToSpawn) &&
           now() > spawnTime + spawnDelay;
}

// A soldier leaves the list when it dies, or when its object is gone without dying (removed at its start).
void NPCSpawner::forgetTheDead() {
    for (std::size_t i = 0; i < Npcs.size();) {
        const AI* brain = Npcs[i].get();
        const CharacterDamage* damage = brain ? brain->CharacterDamageComponent.get() : nullptr;
        if (brain == nullptr || (damage != nullptr && damage->isDead())) {
            // The call erases the first match. Entries before i have been found alive, so that
            // match is entry i even for a null brain, and i must not advance because the next
            // entry moves into its place.
            UnregisterSpawnedNPC(brain);  // removes entry i
        } else {
            ++i;
        }
    }
}

void NPCSpawner::Spawn(const GameObject* NpcPrefab) {
    if (!canSpawnFrom(NpcPrefab)) {
        // A bad template would fail again on each ready frame, so the warning is given once.
        if (!warnedTemplate_) {
            warnedTemplate_ = true;
            engine().log().warning("NPCSpawner: " + gameObject().name() +
                                   (NpcPrefab ? " has a template without a brain" : " has no template") +
                                   "; it sends no one");
        }
        return;
    }
    GameObject* copy = world().spawn(*NpcPrefab, transform().position(), transform().rotation());
    AI* brain = copy ? copy->getComponent<AI>() : nullptr;
    if (brain == nullptr) {
        return;
    }
    NPCInstance = Handle<GameObject>(copy);
    Npcs.emplace_back(brain);
    if (huntPlayer) {
        brain->huntPlayer = true;
    }
    // Set before StartSpawn, so the brain's orders are in place when it starts.
    brain->spawned = true;
    brain->waypointGroup = waypointGroup;
    brain->firstWaypoint = firstWaypoint;
    brain->walkOnPatrol = false;
    brain->standWatch = false;
    brain->StartSpawn();
    // Reached only after a successful copy; a failed attempt uses up neither the delay nor the
    // total.
    spawnTime = now();
    sendOff(*brain);
    ++spawnedNpcAmt;
}

// The player when hunting, else the route's point numbered `firstWaypoint` from 0; a route without that
// point leaves the soldier to its own spawn orders.
void NPCSpawner::sendOff(AI& brain) const {
    if (huntPlayer) {
        const PlayerSlot* slot = PlayerSlot::get();
        if (const GameObject* player = slot ? slot->playerObject() : nullptr) {
            brain.GoToPosition(player->transform().position(), true);
        }
        // A hunter does not fall back to the route, even when no player is found.
        return;
    }
    const WaypointGroup* group = waypointGroup.get();
    const std::vector<GameObject*> points = group ? group->livePoints() : std::vector<GameObject*>{};
    // With three live points the valid numbers are 0 to 2.
    if (firstWaypoint >= 0 && firstWaypoint < static_cast<int>(points.size())) {
        brain.GoToPosition(points[static_cast<std::size_t>(firstWaypoint)]->transform().position(), true);
    }
}

void NPCSpawner::UnregisterSpawnedNPC(const AI* NpcAI) {
    const auto it =
        std::find_if(Npcs.begin(), Npcs.end(), [NpcAI](const Handle<AI>& h) { return h.get() == NpcAI; });
    if (it != Npcs.end()) {
        Npcs.erase(it);
    }
    // The type needs its namespace here because the member of the same name hides it. The manager
    // is told on each call, whether or not an entry was found, so call this once per lost soldier.
    if (fl::WaveManager* manager = WaveManager.get(); manager != nullptr && manager->isActiveAndEnabled()) {
        manager->spawnedNpcDied();
    }
}

int NPCSpawner::armForWave(const Handle<GameObject>& prefab, int count, int load, float delay) {
    NPCPrefab = prefab;
    // A negative count becomes zero. Npcs is left alone, so survivors of an earlier wave still
    // take up places under the new cap.
    NpcsToSpawn = std::max(0, count);
    maxActiveNpcs = std::max(1, load);  // a wave that may field no one could never end
    spawnDelay = delay;
    pauseSpawning = true;
    spawnedNpcAmt = 0;
    huntPlayer = true;
    unlimitedSpawning = false;
    if (NpcsToSpawn > 0 && !canSpawnFrom(prefab.get())) {
        engine().log().warning("NPCSpawner: " + gameObject().name() +
                               " has no template with a brain for this wave; the wave counts none from it");
        // The returned number is what the wave may expect from this spawner; zero keeps it from
        // waiting for soldiers that cannot be made.
        return 0;
    }
    return NpcsToSpawn;
}

void NPCSpawner::setWaveManager(fl::WaveManager* manager) {
    WaveManager = Handle<fl::WaveManager>(manager);
}

}  // namespace fl
