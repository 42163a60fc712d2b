#pragma once

#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The environment and level panel: environments open as the levels opened across all of them reach
// each one's threshold; the levels of an environment open one after another, and one more can be had
// for a watched rewarded video. Game mode 0 lists environments, any other mode lists match modes.
class NewLevelSelection : public Component {
  public:
    static constexpr const char* kTypeName = "NewLevelSelection";
    static void describe(TypeBuilder<NewLevelSelection>& t);

    static constexpr const char* kRewardComplete = "incentivized_result_complete";
    static constexpr float kRewardPanelSeconds = 2.5f;

    Handle<GameObject> singlePlayerLevelsParent, multiPlayerLevelsParent;
    Handle<Text> titleText;
    // Per environment: levels open across all environments before it opens. Its length is the number
    // of environments.
    std::vector<int> levelsToPlayToUnlockNewEnvironment;
    std::vector<Handle<Text>> siteNameText;
    std::vector<std::string> siteName;
    std::vector<Handle<Image>> siteMapImages;
    std::vector<std::string> siteMapSprites;
    std::vector<Handle<GameObject>> envirnSelectedImage;
    std::vector<Handle<Button>> LevelButtons;
    std::vector<Handle<GameObject>> LevelGlows;
    // Entry E: the level buttons' picture while environment E is shown.
    std::vector<std::string> UnlockedImage;
    Handle<GameObject> NextButton, GunSelection, RewardPanel;
    // Shown in game mode 0 only: the level buttons and what opens more of them; the other modes play one
    // match per environment.
    std::vector<Handle<GameObject>> missionsOnly;
    // Per environment, the highlight of its entry in the other modes' list.
    std::vector<Handle<GameObject>> versusSelectedImage;
    // Per environment, the lock over its entry in each list while its threshold is not met; a text inside
    // says how many more levels open it.
    std::vector<Handle<GameObject>> environmentLocks, versusLocks;

    int currentEnvironment = 0;
    int Completed_Level = 0;
    int totalPlayedLevels = 0;

    void onEnabled() override;
    void onStarted() override;

    void SetCurrentEnvironment(int num);
    void LevelClicked(int Num);
    void GoToGunSelection();
    void GoToMenu();
    void GoToModeSelection();
    void OnWatchVideoBtnClickLevelUnlock();
    // What the ads manager reports when the video asked for above ends.
    void OnRewardedVideoResult(std::string result);
    void AwardPanelFalse();

    void EnvironmentSelectedImage(int index);
    void DisableLevels();
    void SetInitailValues();

  private:
    void fillEntries(bool reversed);
    void showEnvironmentLocks();
    bool thresholdMet(int environment) const;
    void openLevels(int count);
    void showMissionLevels();
    bool levelOpen(int index) const;
    void showVersusLevels(int num);
    void setLock(int index, bool shown);
    void hideLevelGlows();
    void showLevelGlow(int index);
    void clickSound();

    bool rewardPending_ = false;
};

}  // namespace fl
