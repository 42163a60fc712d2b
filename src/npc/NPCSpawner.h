#pragma once

#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AI;
class WaveManager;
class WaypointGroup;

// A spawn point that sends soldiers in from a template at a set pace: one every `spawnDelay` seconds while
// fewer than `maxActiveNpcs` of its soldiers live, until `NpcsToSpawn` have come (or for ever when
// `unlimitedSpawning`). Its soldiers hunt the player or walk to the first point of its patrol route. The
// wave manager that owns it is told of each of their deaths.
class NPCSpawner : public Component {
  public:
    static constexpr const char* kTypeName = "NPCSpawner";
    static void describe(TypeBuilder<NPCSpawner>& t);

    static constexpr double kNeverSpawned = -1024.0;

    void onStarted() override;
    void update() override;

    // Sends one soldier in from `NpcPrefab`; nothing without a template with a brain.
    void Spawn(const GameObject* NpcPrefab);
    // One of this spawner's soldiers died.
    void UnregisterSpawnedNPC(const AI* NpcAI);

    // The wave manager's settings for one wave: the template, the soldiers to send, how many may live at
    // once and the seconds between two. The spawner waits, paused, until the wave begins. Returns the
    // soldiers the wave can count on from it: none without a template that can send a soldier.
    int armForWave(const Handle<GameObject>& prefab, int count, int load, float delay);
    void setPaused(bool paused) { pauseSpawning = paused; }
    void setWaveManager(WaveManager* manager);

    bool paused() const { return pauseSpawning; }
    int spawned() const { return spawnedNpcAmt; }
    int alive() const { return static_cast<int>(Npcs.size()); }
    GameObject* lastSpawned() const { return NPCInstance.get(); }
    // Whether `prefab` is a template this spawner can send soldiers from.
    static bool canSpawnFrom(const GameObject* prefab);

  private:
    void forgetTheDead();
    bool readyToSpawn() const;
    void sendOff(AI& brain) const;
    double now() const;

    Handle<GameObject> NPCPrefab;
    float spawnDelay = 30.0f;
    double spawnTime = kNeverSpawned;
    Handle<GameObject> NPCInstance;
    std::vector<Handle<AI>> Npcs;
    Handle<WaypointGroup> waypointGroup;
    int firstWaypoint = 1;
    bool unlimitedSpawning = true;
    bool huntPlayer = false;
    int maxActiveNpcs = 3;
    int NpcsToSpawn = 5;
    int spawnedNpcAmt = 0;
    bool pauseSpawning = false;
    Handle<fl::WaveManager> WaveManager;
    bool warnedTemplate_ = false;
};

}  // namespace fl
