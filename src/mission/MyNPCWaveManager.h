#pragma once

#include <string>
#include <vector>

#include "core/GameMode.h"
#include "mission/EnvironmentLogic.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class NPCSpawnPoint;
class Transform;

// Runs one environment mission: places the player, sends in enemies a few at a time and replaces the
// fallen until the level's kill target is reached, spawns the squad (or in the versus mode a whole
// friendly side), keeps the mission clock and settles the level coins.
class MyNPCWaveManager : public Component {
  public:
    static constexpr const char* kTypeName = "MyNPCWaveManager";
    static void describe(TypeBuilder<MyNPCWaveManager>& t);

    static MyNPCWaveManager* instance();

    // The mission clock as it reads, "08:05", and the time left on the result panel, "8:05": whole
    // seconds, always two digits of them.
    static std::string clockText(float min, float sec);
    static std::string timeLeftText(float min, float sec);

    void onCreated() override;
    void onStarted() override;
    void update() override;
    void onDestroyed() override;

    // A soldier of `factionNo` fell: counted and replaced. The mission's kill event calls both.
    void OnAIDie(int factionNo);
    void Check_If_All_Enemies_Dead();
    void PlayerInitialization();
    int SetGameCompleteTexts();
    void GameFailrComplete();
    void AddMoreCoins(int amount);
    // The mission clock: started by the mission's opening, stopped when the mission is decided.
    void TimeCounterStart() { useTime_ = true; }
    void StopClock() { useTime_ = false; }
    bool clockRunning() const { return useTime_; }
    void LevelComplete();
    // The mission won by reaching its objective rather than by its kills: the same win, once.
    void ObjectiveComplete(const std::string& why);
    bool check_IF_SpawnPointHasPlayer(int pointIndx) const;

    // The level's kill target, read from the environment table with the level index kept in range.
    int killTarget() const;
    // The levels of the environment the mission plays (its kill targets).
    int levelCount() const;
    // Game mode read when the mission started.
    GameMode mode() const { return mode_; }
    bool levelCoinsPaid() const { return levelCoinsPaid_; }
    // The endless mode: read once when the scene is created and kept for the run. It has no kill target
    // and no clock; the run goes on until the player dies.
    bool endless() const { return endless_; }
    int endlessKills() const { return endlessKills_; }

    Routine SpawnEnemies(int enemies_PerLevel_AtStart);
    Routine SpwanTeamMember(int numberOfCompanion);
    Routine EnemyDownSoundCR();
    Routine VictoryDance();

    // As the mission's events, its pickups and the app read the wave.
    bool flagCaptured() const { return isFlagCaptured; }
    int killsLeft() const { return totalEnemies_To_Be_Killed; }
    int soldiersSpawned() const { return totalEnemies_Spawned; }
    int environmentNumber() const { return current_Environment_Number; }
    int levelNumber() const { return current_Level_Number; }
    int coinsCollected() const { return CoinsCollected; }
    int cashCollected() const { return currentCash; }
    // The versus clock has time left.
    bool timeLeft() const { return min > 0.0f || sec > 0.0f; }
    Image* squadHealthBar() const { return companionHealthBar.get(); }
    void coinPickedUp() { ++CoinsCollected; }

    int playerSpawnPoint() const { return player_SpawnPoint_Number; }
    // The object holding the player's look, turned to each spawn point's heading.
    GameObject* playerLookObject() const { return playerCameraSmoothMouseLook.get(); }
    const std::vector<EnvironmentLogic>& environments() const { return env_Enem_Player_SP_Array; }
    float minutesLeft() const { return min; }
    float secondsLeft() const { return sec; }
    int wholeSecondsLeft() const { return secd; }
    Image* companionPicture() const { return companionImage.get(); }
    GameObject* companionPortrait() const { return companionImageObject.get(); }
    Text* clockLabel() const { return gameplayTimeText.get(); }
    // The level complete panel's lines.
    Text* headShotsLabel() const { return HeadShot.get(); }
    Text* headShotCoinsLabel() const { return Coinheadshot.get(); }
    Text* coinsLabel() const { return Coincollected.get(); }
    Text* coinPacksLabel() const { return NoofCollectcoinpack.get(); }
    Text* killsLabel() const { return totalEnemykilled.get(); }
    Text* killCoinsLabel() const { return Coinenemykilled.get(); }
    Text* timeLeftLabel() const { return Timeremain.get(); }
    Text* timeCoinsLabel() const { return Cointime.get(); }
    Text* totalCashLabel() const { return TotalCash.get(); }
    // The level's kills are all made, and its flag taken: what the win checks and its texts look for.
    void killTargetReached() { totalEnemies_To_Be_Killed = 0; }
    void flagTaken() { isFlagCaptured = true; }

  private:
    Handle<GameObject> playerCameraSmoothMouseLook;  // the player's look (PlayerLook)

    // Scene references.
    Handle<GameObject> environment;
    Handle<GameObject> fps_Player;
    std::vector<EnvironmentLogic> env_Enem_Player_SP_Array;
    std::vector<Handle<GameObject>> typesOfNPC;
    std::vector<Handle<GameObject>> teamMembers;
    std::vector<std::string> teamMemberSprites;
    Handle<Image> companionImage;
    Handle<GameObject> companionImageObject;
    Handle<Image> companionHealthBar;
    std::vector<Handle<GameObject>> danceCompanion;
    Handle<GameObject> pause;
    // Result texts and the clock text.
    Handle<Text> TotalCash, HeadShot, Timeremain, totalEnemykilled, NoofCollectcoinpack, Coincollected,
        Coinheadshot, Cointime, Coinenemykilled, gameplayTimeText;
    // Test switches: a fixed environment or level instead of the saved choice.
    bool _testenv = false;
    int _envno = 0;
    bool _testlvl = false;
    int _levlno = 0;
    float time_BTW_NPC_Spawn = 2.0f;
    int totalEnemies_To_Be_Killed = 0;
    int totalEnemies_Spawned = 0;
    int player_SpawnPoint_Number = 0;
    bool isFlagCaptured = false;
    int currentTeamMemmber = 0;
    int current_Environment_Number = 0;
    int current_Level_Number = 0;
    int CoinsCollected = 0;
    float min = 8.0f;
    float sec = 40.0f;
    int secd = 0;
    int currentCash = 0;

    const EnvironmentLogic* activeEnvironment() const;
    std::vector<NPCSpawnPoint*> spawnPoints() const;
    int chosenTeamMember() const;
    GameObject* patrolRoute(int index) const;
    GameObject* randomPatrolRoute() const;
    void runClock();
    void timeUp();
    void versusDeath(int factionNo);
    void missionDeath(int factionNo);
    void endlessDeath();
    void creditLevelCoins(int coins);
    void setText(const Handle<Text>& text, const std::string& value) const;

    bool useTime_ = false;
    GameMode mode_ = GameMode::Missions;
    int levelKillTarget_ = 0;
    bool levelCoinsPaid_ = false;
    bool endless_ = false;
    int endlessKills_ = 0;
    int lastTotalCash_ = 0;
    RoutineHandle spawningRoutine_;
};

}  // namespace fl
