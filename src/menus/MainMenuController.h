#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/CrossPromotionService.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The main menu's controller: owns the panel and dialog references and the lock icons shared by the
// level panels, binds the main panel's buttons, plays the click sound for every panel, opens the exit
// dialog on back and finally loads the mission scene.
class MainMenuController : public Component {
  public:
    static constexpr const char* kTypeName = "MainMenuController";
    static void describe(TypeBuilder<MainMenuController>& t);

    static constexpr float kLoadingSeconds = 2.0f;
    static constexpr float kRewardPanelSeconds = 2.5f;
    static constexpr int kVideoCoins = 100;
    // What the player is told when no video can be shown for the coins.
    static constexpr std::string_view kNoVideoMessage = "Rewarded video not available, Try again later.";

    static MainMenuController* instance();

    // Set while the settings panel is open: the backdrop cameras stay off.
    static inline bool CamsAreoff = false;

    std::string privacyLink;
    Handle<GameObject> MainMenuPanel, modeSelectionPanel, LevelSelectionPanel, ItemSelectionPanel,
        LoadingScreenObj, talentsPanel;
    // One lock icon per level button of the level panel.
    std::vector<Handle<GameObject>> levelLocks;

    void onCreated() override;
    void onStarted() override;
    void update() override;
    void onDestroyed() override;

    void OnButtonClickSound();
    void PlayMenuMusic();
    void HideIcon();
    void ShowIcons(ScreeName screen);

    void OnStartBtnClick();
    void OnSettingsBtnClick();
    void OnPrivacyBtnClick();
    void OnRateUsBtnClick();
    void OnMoreGamesBtnClick();
    void OnPrivacyYesClick();
    void OnRateYesClick();
    void OnMoreGamesYesClick();
    // `button`: which dialog's no was pressed, by its place in exit, privacy, rate us, more games.
    void OnAllNoButtonClick(int button);
    void OnTeamSelectionBtnClick();
    void OnTalentsBtnClick();
    void OnExitBtnClick();
    void OnExitYes();
    void OpenDailyRewardDialogue();
    void OnWatchVideoBtnClick();
    void AwardPanelFalse();
    void OpenStore();
    void CheckForMusic();

    void ModeSelection(int index);
    void GoToMenu();
    void ShowLevelSelection(bool val);
    void ShowItemSelectionPanel(bool val);
    void ShowLoadingScreen();
    void LoadScene();

    // The mission scene for an environment and game mode; -1 when none is listed.
    static int missionSceneFor(int environment, int mode);

  private:
    void bindButtons();
    void showPanelsAtStart();
    void showSavedSensitivity();
    void showTopBar();
    void closeDialogOf(const Handle<Button>& button);
    void grantVideoCoins(int coinsWhenPressed);
    bool onMainPanelOnly() const;

    std::vector<Handle<GameObject>> otherCams;
    Handle<GameObject> gunMedicSelectionPanel, teamSelectionPanel, dailyRewardPanel, RewardPanel;
    Handle<Button> StartBtn, settingsBtn, privacyBtn, rateUsBtn, moreGamesBtn;
    Handle<GameObject> ExitPanel, PrivacyPanel, RateUsPanel, MoreGamesPanel;
    Handle<Button> exitYesBtn, exitNoBtn, privacyYesBtn, privacyNoBtn, rateYesBtn, rateNoBtn, moreGameYesBtn,
        moreGameNoBtn;
    std::string moreGamesLink;
    bool testDailyreward = false;
    int currentEnvironment = 0;
    int levels = 0;
};

}  // namespace fl
