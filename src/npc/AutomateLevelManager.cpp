/*
 * Starts a level by placing the player and then feeding enemies into the world one at a time.
 * onStarted reads the saved grenade count and level, calls placePlayer, and leaves the rest to the
 * SpawnEnemies routine, which goes on running over later frames. Both steps look things up by
 * levelNumber, so it has to hold the wanted level before each of them reads it. Lookups by level
 * are range-checked, so a table too short for the level leads to a skipped step or a logged
 * warning.
 */
#include "npc/AutomateLevelManager.h"

#include <string>

#include "core/GameConfiguration.h"
#include "core/PlayerLook.h"
#include "core/WeaponStock.h"
#include "npc/AI.h"
#include "npc/NPCAttack.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

namespace {

// The size is cast to int so that the comparison stays signed; compared as unsigned, -1 would turn
// into a huge number. With three entries, 0 to 2 pass while -1 and 3 fail.
template <class V>
bool indexes(const std::vector<V>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size());
}

}  // namespace

void AutomateLevelManager::describe(TypeBuilder<AutomateLevelManager>& t) {
    using A = AutomateLevelManager;
    t.field("fps_Player", &A::fps_Player)
        .field("playerCameraSmoothMouseLook", &A::playerCameraSmoothMouseLook)
        .field("player_Spawn_Points", &A::player_Spawn_Points)
        .field("types_OF_NPC", &A::types_OF_NPC)
        .field("npc_Spawn_Points", &A::npc_Spawn_Points)
        .field("total_Enemies_Per_Level", &A::total_Enemies_Per_Level)
        .field("damageToPlayer", &A::damageToPlayer)
        .field("gernadeWeaaponBehaviour", &A::gernadeWeaaponBehaviour)
        .field("levelNumber", &A::levelNumber)
        .field("time_BTW_NPC_Spawns", &A::time_BTW_NPC_Spawns)
        .field("time_Before_Start_Spawning", &A::time_Before_Start_Spawning);
}

void AutomateLevelManager::onStarted() {
    totalGernades = GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_GRENADE, 0);
    const GameObject* grenade = gernadeWeaaponBehaviour.get();
    if (WeaponStock* stock = grenade ? grenade->getComponent<WeaponStock>() : nullptr) {
        stock->setSpareRounds(totalGernades);
    }
    completeFlag = true;
    remainingEnemies = indexes(total_Enemies_Per_Level, levelNumber)
                           ? total_Enemies_Per_Level[static_cast<std::size_t>(levelNumber)]
                           : 0;
    // Outside infinite mode the saved level is already in place when placePlayer picks the facing;
    // in infinite mode placePlayer still sees the value the component was set up with.
    if (GameConfiguration::GetInfiniteMode() == "No") {
        levelNumber = GameConfiguration::GetBareLevel();
    }
    placePlayer();
    levelNumber = GameConfiguration::GetBareLevel();
    startRoutine(SpawnEnemies(), "SpawnEnemies");
}

// The position comes from a random point, the facing from the level's point, as the tables pair them.
void AutomateLevelManager::placePlayer() {
    if (player_Spawn_Points.empty()) {
        return;
    }
    // The list size is the upper bound, so this relies on range leaving that bound out: four
    // points give 0 to 3. The early return above keeps an empty list from being indexed.
    const int r = engine().random().range(0, static_cast<int>(player_Spawn_Points.size()));
    const GameObject* point = player_Spawn_Points[static_cast<std::size_t>(r)].get();
    if (GameObject* player = fps_Player.get(); player != nullptr && point != nullptr) {
        // Local positions are copied, not world ones, so player and point coincide only if their
        // parents place them alike.
        player->transform().setLocalPosition(point->transform().localPosition());
    }
    const GameObject* facing = indexes(player_Spawn_Points, levelNumber)
                                   ? player_Spawn_Points[static_cast<std::size_t>(levelNumber)].get()
                                   : nullptr;
    const GameObject* camera = playerCameraSmoothMouseLook.get();
    PlayerLook* look = camera ? camera->getComponent<PlayerLook>() : nullptr;
    if (look != nullptr && facing != nullptr) {
        const Vector3 euler = facing->transform().eulerAngles();
        // Roll is dropped so that a tilted point does not tilt the view: angles of (10, 90, 5)
        // become (10, 90, 0).
        look->setOriginalRotation(Quaternion::fromEuler({euler.x, euler.y, 0.0f}));
    }
}

// Both tables must reach the level, because SpawnEnemies indexes them without a further check.
// With five counts and three damages, level 3 is refused.
bool AutomateLevelManager::levelInTables() const {
    return indexes(total_Enemies_Per_Level, levelNumber) && indexes(damageToPlayer, levelNumber);
}

Routine AutomateLevelManager::SpawnEnemies() {
    co_await waitSeconds(time_Before_Start_Spawning);
    if (!levelInTables() || types_OF_NPC.empty() || npc_Spawn_Points.empty()) {
        engine().log().warning("AutomateLevelManager: no enemies, spawn points or tables for level " +
                               std::to_string(levelNumber) + "; no one is sent");
        co_return;
    }
    const int count = total_Enemies_Per_Level[static_cast<std::size_t>(levelNumber)];
    const float damage = damageToPlayer[static_cast<std::size_t>(levelNumber)];
    for (int i = 0; i < count; ++i) {
        const GameObject* type = types_OF_NPC[static_cast<std::size_t>(engine().random().range(
                                                  0, static_cast<int>(types_OF_NPC.size())))]
                                     .get();
        const GameObject* point = npc_Spawn_Points[static_cast<std::size_t>(engine().random().range(
                                                       0, static_cast<int>(npc_Spawn_Points.size())))]
                                      .get();
        // An empty handle uses up its turn: the wait below still runs and no replacement is drawn,
        // so sent_ can end lower than count.
        if (type != nullptr && point != nullptr) {
            GameObject* enemy = world().spawn(*type, point->transform().position(), Quaternion());
            if (AI* brain = enemy ? enemy->getComponentInChildren<AI>() : nullptr) {
                brain->huntPlayer = true;
            }
            if (NPCAttack* attack = enemy ? enemy->getComponentInChildren<NPCAttack>() : nullptr) {
                attack->damage = damage;
            }
            ++sent_;
        }
        // The wait also follows the last enemy. With a 3 s start, a 2 s gap and three enemies,
        // they come at about 3, 5 and 7 s and the closing log line at 9 s.
        co_await waitSeconds(time_BTW_NPC_Spawns);
    }
    engine().log().info("End Of Coroutine");
}

}  // namespace fl
