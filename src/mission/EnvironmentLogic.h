/*
 * Holds one environment's level settings as plain data and offers a tuple that ties each member to
 * a name. There is no behaviour here: both counts start at 0 and the rest starts empty until
 * something fills it in.
 */
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/RecordFields.h"
#include "platform/world/GameObject.h"
#include "platform/world/Handle.h"

namespace fl {

// One environment's mission table, set in the mission scene.
struct EnvironmentLogic {
    std::string level_Name;
    int total_Levels = 0;
    int enemies_PerLevel_AtStart = 0;
    std::vector<int> enemies_ToBe_Killed_PerLevel;
    Handle<GameObject> spawnPoints_Parent;
    Handle<GameObject> enemyPatrolPointsParent;

    static auto recordFields() {
        using E = EnvironmentLogic;
        // Built by hand, so a new member needs an entry of its own. Pointers to members let one
        // list serve any instance.
        return std::make_tuple(recordField("level_Name", &E::level_Name),
                               recordField("total_Levels", &E::total_Levels),
                               recordField("enemies_PerLevel_AtStart", &E::enemies_PerLevel_AtStart),
                               recordField("enemies_ToBe_Killed_PerLevel", &E::enemies_ToBe_Killed_PerLevel),
                               recordField("spawnPoints_Parent", &E::spawnPoints_Parent),
                               recordField("enemyPatrolPointsParent", &E::enemyPatrolPointsParent));
    }
};

}  // namespace fl
