#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/CrossPromotionService.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The main menu's controller: owns the panel references and the lock icons shared by the level panels,
// plays the click sound for every panel and finally loads the mission scene.
class MainMenuController : public Component {
  public:
    static constexpr const char* kTypeName = "MainMenuController";
    static void describe(TypeBuilder<MainMenuController>& t);

    static constexpr float kLoadingSeconds = 2.0f;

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
    void onDestroyed() override;

    void OnButtonClickSound();
    void PlayMenuMusic();
    void HideIcon();
    void ShowIcons(ScreeName screen);

    void OnStartBtnClick();
    void OnSettingsBtnClick();
    void OnTalentsBtnClick();
    void ModeSelection(int index);
    void GoToMenu();
    void ShowLevelSelection(bool val);
    void ShowItemSelectionPanel(bool val);
    void ShowLoadingScreen();
    void LoadScene();

    // The mission scene for an environment and game mode; -1 when none is listed.
    static int missionSceneFor(int environment, int mode);

  private:
    void showPanelsAtStart();
    void showSavedSensitivity();
};

}  // namespace fl
