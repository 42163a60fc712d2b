#pragma once

#include <string>
#include <vector>

#include "core/CrossPromotionService.h"
#include "core/GameMode.h"
#include "core/MenuReturn.h"
#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The mission scene's outcome controller: the interface set up for the game mode, the complete, fail and
// versus result panels, pause and resume, and the buttons that leave the mission.
class GameStat : public Component {
  public:
    static constexpr const char* kTypeName = "GameStat";
    static void describe(TypeBuilder<GameStat>& t);

    static GameStat* instance();

    // The versus score, class-wide so it lives across scene loads: one point per kill, shown as " " + the
    // count in `myKills` / `oponentKills` when the controller exists.
    static void addMyPoint();
    static void addOpponentPoint();
    static int myPoints() { return myPoints_; }
    static int oponentsPoints() { return opponentsPoints_; }
    static void resetPoints();

    // Whether the main menu opens on the level selection when the player comes back from a mission
    // (class-wide; set by the next button, cleared when a mission starts).
    static void openLevelSelectionOnReturn() { MenuReturn::openLevelSelection(); }
    static void clearLevelSelectionOnReturn() { MenuReturn::clear(); }
    static bool opensLevelSelectionOnReturn() { return MenuReturn::opensLevelSelection(); }

    // The mission's outcome: won (the kill target or the versus score reached) or lost.
    void missionWon() { isGameComplete_ = true; }
    void missionLost() { isGameOver_ = true; }
    bool isGameComplete() const { return isGameComplete_; }
    bool isGameOver() const { return isGameOver_; }
    bool missionOver() const { return isGameComplete_ || isGameOver_; }

    static constexpr int kMainMenuScene = 1;
    static constexpr float kMoreCoinsDelay = 10.0f;
    static constexpr float kTalentsBarSeconds = 2.0f;
    static constexpr double kStatsPanelRealSeconds = 1.0;
    static constexpr double kHeadShotRealSeconds = 2.0;
    static constexpr int kMissionHealth = 200;
    static constexpr int kVersusHealth = 20;

    void onCreated() override;
    void onStarted() override;
    void update() override;
    void onDestroyed() override;

    void CompleteFun();
    void Complete1();
    void MoreCoins();
    void FailFun(std::string Failtype);
    void FailFunCall();
    void Fail1();
    void MultiplayerVictory(std::string statement);
    void NextButtonClicked();

    void PauseFun();
    void ResumeFun();
    void SetTimeScaleToZero();
    void Next();
    void Restart();
    void Home();

    void CheckAutoShoot();
    void CheckTalents();
    void DisableTalentsBar();
    // The talent texts and objects for the player's and the current weapon's talent levels.
    void showHealthTalent(int healthLvl);
    void showWeaponTalents(int ammoLvl, int fireRateLvl, int reloadLvl);

    void DeactiveObject();
    void WeaponSelectionPanel();
    void GiftBoxesState(bool status);
    // The HUD, the minimap and the crosshair back after a panel over the mission.
    void restorePlayerHud();
    void FireBtnDisable(bool state);

    // The player's on-screen controls: away while a panel covers the game, back when it goes on.
    void showOnScreenControls(bool shown);
    // Escape, back and the pad on the shown panel: back leaves it, the pad's A or Enter takes its first
    // button, P or the pad's start pauses and resumes.
    void handlePanelKeys();
    // Whether the run is the endless mode (read once, when the scene was created).
    bool endless() const { return infiniteMode_ == "Yes"; }

    // Game mode read when the scene was created.
    GameMode mode() const { return mode_; }
    // The completion reward of `level`, with the index kept inside the table; 0 for an empty table.
    int levelReward(int level) const;
    // The player's health and maximum health in a game mode.
    static int playerHealthFor(GameMode mode);
    // The versus scene after `sceneIndex` (2 → 3 → 4 → 5 → 2); -1 for any other index.
    static int nextVersusScene(int sceneIndex);

    // What ended the mission in a loss, empty while none did.
    const std::string& failCause() const { return FailDueTo; }
    // The mission's pictures and panels, as its events and controllers show them.
    void showHeadShotPicture() { showObject(headShotImage, true); }
    void showRebornPicture(bool shown) { showObject(rebornScreen, shown); }
    void showScopePicture(bool shown) { showObject(zoomImage, shown); }
    GameObject* scopePicture() const { return zoomImage.get(); }
    GameObject* giftPanel() const { return weaponGiftPanel.get(); }
    Image* flagGauge() const { return flagImage.get(); }
    float flagFillSpeed() const { return flagFillImageSpeed; }
    Text* objectiveLabel() const { return objectiveText.get(); }
    Text* collectedLabel() const { return CollectedText.get(); }
    // The win's dance: the play interface and the map make way for the dance panel, and come back after.
    void showVictoryDance(bool dancing);

    // The result panels' parts, as the result tests and panels read them.
    bool flagRotating() const { return RotateFlag; }
    Text* resultLabel() const { return VictoryDefeatText.get(); }
    Text* killsLabel() const { return myKills.get(); }
    GameObject* victoryPanel() const { return VictoryPanel.get(); }
    GameObject* completePanel() const { return CompletePanel.get(); }

  private:
    Handle<GameObject> LoadingPanel;        // versus mode
    Handle<GameObject> loadingScreen;       // missions
    std::vector<std::string> objectiveMsg;  // entry 0 missions, entry 1 versus

    static void showObject(const Handle<GameObject>& object, bool shown);
    Handle<Text> myKills;
    Handle<Text> oponentKills;
    Handle<GameObject> GamePlayUI;
    Handle<GameObject> miniMapCanvas;
    Handle<GameObject> victoryDancePanel;
    // Panels and texts of the mission scene.
    Handle<GameObject> zoomImage, headShotImage, scorePanel, killsPanel, timerIcon;
    std::vector<Handle<GameObject>> fireBtns;
    Handle<GameObject> PausePanel, FailPanel, FailPanelInifiniteMode, CompletePanel, StatsPanel;
    Handle<GameObject> weaponSelectionPanel;
    Handle<GameObject> talentsBar;
    Handle<Text> health, moreCoins, moreBullets, rapidReload, rapidFire;
    Handle<GameObject> healthObject, moreCoinsObject, moreBulletsObject, rapidReloadObject, rapidFireObject;
    Handle<Image> flagImage;
    float flagFillImageSpeed = 0.25f;
    Handle<Text> KillReward;
    std::vector<int> RewardOfLevels;
    Handle<Text> RewardText;
    Handle<GameObject> RateUsPanel;
    Handle<GameObject> VictoryPanel;
    Handle<Text> VictoryDefeatText, playerScore, oponentScore;
    Handle<GameObject> fpsPlayer;
    Handle<GameObject> playerWeapons;
    Handle<GameObject> moreCoinsImage;
    Handle<Text> moreCoinsText;
    Handle<Text> objectiveText;
    Handle<GameObject> weaponGiftPanel;
    std::vector<Handle<GameObject>> giftBoxes;
    Handle<Text> CollectedText;
    Handle<GameObject> rebornScreen;
    // State.
    int SelectedLevel = 0;
    int coinsLvl = 0;
    int percentageCoins = 0;
    std::string FailDueTo;
    bool RotateFlag = false;
    bool isClick = false;

    Routine showStatsPanel();
    Routine hideHeadShotImage();
    void showLoadingPanel();
    void leaveMission(int sceneIndex);
    void hideCrossPromotionIcons();
    void showCrossPromotionIcons(ScreeName screen);
    void setTimeScale(float scale);

    static inline int myPoints_ = 0;
    static inline int opponentsPoints_ = 0;

    GameMode mode_ = GameMode::Missions;
    bool isGameComplete_ = false;
    bool isGameOver_ = false;
    std::string infiniteMode_;
    bool failureReported_ = false;
};

}  // namespace fl
