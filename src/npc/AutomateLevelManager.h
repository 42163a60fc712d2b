#pragma once

#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// A small stand-alone spawner for a single-list level: it puts the player on a random spawn point and,
// after a wait, sends the level's number of enemies at them one by one, each hitting as hard as the level
// says.
class AutomateLevelManager : public Component {
  public:
    static constexpr const char* kTypeName = "AutomateLevelManager";
    static void describe(TypeBuilder<AutomateLevelManager>& t);

    void onStarted() override;

    int level() const { return levelNumber; }
    int remaining() const { return remainingEnemies; }
    int grenades() const { return totalGernades; }
    int sent() const { return sent_; }

  private:
    void placePlayer();
    Routine SpawnEnemies();
    bool levelInTables() const;

    Handle<GameObject> fps_Player;
    Handle<GameObject> playerCameraSmoothMouseLook;
    std::vector<Handle<GameObject>> player_Spawn_Points;
    std::vector<Handle<GameObject>> types_OF_NPC;
    std::vector<Handle<GameObject>> npc_Spawn_Points;
    std::vector<int> total_Enemies_Per_Level;
    std::vector<float> damageToPlayer;
    Handle<GameObject> gernadeWeaaponBehaviour;
    int levelNumber = 0;
    int remainingEnemies = 0;
    int totalGernades = 0;
    float time_BTW_NPC_Spawns = 2.0f;
    float time_Before_Start_Spawning = 3.0f;
    bool completeFlag = false;
    int sent_ = 0;
};

}  // namespace fl
