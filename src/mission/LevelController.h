#pragma once

#include <string>
#include <vector>

#include "mission/LevelType.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// One level of the single-list flow, on its level object: where the player starts, the objective text,
// the enemies whose deaths it counts (each one's death event calls UpdateEnemyCount), the level type that
// says what wins it, the coins it pays, its clock, and the wave manager, destination and cut-scene objects
// it shows.
class LevelController : public Component {
  public:
    static constexpr const char* kTypeName = "LevelController";
    static void describe(TypeBuilder<LevelController>& t);

    static constexpr float kTimeOut = 0.5f;

    // The level created last: the one the game controller switched on.
    static LevelController* instance();

    void onCreated() override;
    void fixedUpdate() override;

    void Init();
    void CheckForLevelType();
    void UpdateTimeForThisLevel();
    void UpdateEnemyCount();

    // The level's type; a number that names none plays as a simple level.
    LevelType type() const;
    const std::string& objective() const { return LevelObjectiveString; }
    int remainingEnemies() const { return totalNumOfEnemies; }
    int enemiesCount() const { return static_cast<int>(enemies.size()); }
    int reward() const { return levelCompletionReward; }
    float timeLeft() const { return timeForTHisLevel; }
    bool completed() const { return isLevelCompleted; }
    void markCompleted() { isLevelCompleted = true; }
    // Won, lost or refused: its clock and counts are done.
    bool levelOver() const;
    void markFailed() { over_ = true; }
    bool cutScene() const { return hasCutScene; }
    GameObject* cutSceneObject() const { return cutSceneObj.get(); }
    GameObject* waveManagerObject() const { return WaveManagerObj.get(); }
    GameObject* destination() const { return DestinationPoint.get(); }

    // "02:05" for 125 s: whole minutes, then the seconds rounded, each at least two digits.
    static std::string clockText(float seconds);

  private:
    bool refusesToStart();
    void placePlayer() const;
    void enemiesDefeated();

    int levelType = 0;
    Handle<GameObject> InitialPlayerPos;
    std::string LevelObjectiveString;
    std::vector<Handle<GameObject>> enemies;
    int totalNumOfEnemies = 0;
    int levelCompletionReward = 0;
    float timeForTHisLevel = 0.0f;
    bool isLevelCompleted = false;
    Handle<GameObject> WaveManagerObj;
    Handle<GameObject> DestinationPoint;
    bool hasCutScene = false;
    Handle<GameObject> cutSceneObj;
    bool timed_ = false;
    bool over_ = false;
};

}  // namespace fl
