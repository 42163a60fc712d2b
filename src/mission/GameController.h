#pragma once

#include <string>
#include <vector>

#include "core/LevelCompletion.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class LevelController;

// The single-list level flow of a scene: the level objects numbered from 1 under the bare level key, the
// one chosen switched on with its objective shown, the weapon chosen in the shop put in the player's
// hands, and the level's completion with its reward. It is the mission of its scene: the player's death
// fails the level.
class GameController : public Component, public LevelCompletion {
  public:
    static constexpr const char* kTypeName = "GameController";
    static void describe(TypeBuilder<GameController>& t);

    static constexpr int kKillCoins = 10;
    static constexpr int kCompletionCoins = 50;

    static GameController* instance();

    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;

    void Init();
    void SelectWeapon();
    void GetObjectivesDetail(const GameObject& level);
    void SetLevelComplete() override;
    void ShowLevelCompletePanel();
    void ShowLevelFailedPanel();

    // A kill and a headshot kill of this level.
    void enemyDown() { ++enemyKilled; }
    void headshotDown() { ++headshotCount; }
    // The player died, or the level's clock ran out: the level is lost unless it was already decided.
    void playerDied();
    void timeRanOut();
    // What lost the level: "health" or "Time"; empty while it is not lost that way.
    const std::string& lostTo() const { return lostTo_; }

    GameObject* player() const { return PlayerCharacter.get(); }
    int level() const { return currentLevel; }
    int kills() const { return enemyKilled; }
    int headshots() const { return headshotCount; }
    int lastReward() const { return reward; }
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    int levelCount() const { return static_cast<int>(Levels.size()); }

  private:
    void showOnly(int index);
    int rewardFor(const LevelController& level) const;

    Handle<GameObject> PlayerCharacter;
    Handle<GameObject> playerWeaponComponent;
    std::vector<Handle<GameObject>> Levels;
    std::vector<Handle<GameObject>> weaponsUsedinGame;
    int currentLevel = 0;
    int currentWeaponIndex = 0;
    int enemyKilled = 0;
    int headshotCount = 0;
    int reward = 0;
    int isFirstLevelPlayedFirstTime = 0;
    int currentCompleteLevel = 0;
    bool won_ = false;
    bool lost_ = false;
    std::string lostTo_;
};

}  // namespace fl
