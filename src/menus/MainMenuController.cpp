#include "menus/MainMenuController.h"

#include <array>
#include <string>

#include "core/AdvertService.h"
#include "core/AnalyticsService.h"
#include "core/GameConfiguration.h"
#include "core/SoundService.h"
#include "menus/SettingsPanel.h"
#include "mission/GameStat.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Gui.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

namespace {

void setActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) {
        o->setActive(active);
    }
}

// Build index per environment: {missions, other modes}.
constexpr std::array<std::array<int, 2>, 4> kMissionScenes = {{{2, 2}, {4, 3}, {3, 4}, {5, 5}}};

}  // namespace

void MainMenuController::describe(TypeBuilder<MainMenuController>& t) {
    t.field("privacyLink", &MainMenuController::privacyLink)
        .field("MainMenuPanel", &MainMenuController::MainMenuPanel)
        .field("modeSelectionPanel", &MainMenuController::modeSelectionPanel)
        .field("LevelSelectionPanel", &MainMenuController::LevelSelectionPanel)
        .field("ItemSelectionPanel", &MainMenuController::ItemSelectionPanel)
        .field("LoadingScreenObj", &MainMenuController::LoadingScreenObj)
        .field("levelLocks", &MainMenuController::levelLocks)
        .method("OnButtonClickSound", &MainMenuController::OnButtonClickSound)
        .method("HideIcon", &MainMenuController::HideIcon)
        .method("OnStartBtnClick", &MainMenuController::OnStartBtnClick)
        .method("OnSettingsBtnClick", &MainMenuController::OnSettingsBtnClick)
        .method("ModeSelection", &MainMenuController::ModeSelection)
        .method("GoToMenu", &MainMenuController::GoToMenu)
        .method("ShowLevelSelection", &MainMenuController::ShowLevelSelection)
        .method("ShowItemSelectionPanel", &MainMenuController::ShowItemSelectionPanel)
        .method("ShowLoadingScreen", &MainMenuController::ShowLoadingScreen)
        .method("LoadScene", &MainMenuController::LoadScene);
}

MainMenuController* MainMenuController::instance() {
    return SingleInstance<MainMenuController>::get();
}

void MainMenuController::onCreated() {
    if (!SingleInstance<MainMenuController>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    engine().input().setCursorLocked(false);
    engine().gui().setCursorVisible(true);
    // A mission left while paused must not leave the menu's delayed steps frozen.
    engine().time().setTimeScale(1.0f);
    HideIcon();
    ShowIcons(ScreeName::MainMenu);
    showPanelsAtStart();
    PlayMenuMusic();
    showSavedSensitivity();
}

void MainMenuController::onStarted() {
    showSavedSensitivity();
}

void MainMenuController::showSavedSensitivity() {
    if (SettingsPanel* settings = SettingsPanel::Instance()) {
        settings->CheckSensivity();
    }
}

void MainMenuController::onDestroyed() {
    SingleInstance<MainMenuController>::release(*this);
}

void MainMenuController::showPanelsAtStart() {
    setActive(ItemSelectionPanel, false);
    if (GameStat::opensLevelSelectionOnReturn()) {
        setActive(LevelSelectionPanel, true);
    } else {
        setActive(MainMenuPanel, true);
    }
}

void MainMenuController::OnButtonClickSound() {
    if (GameConfiguration::isSoundON()) {
        SoundService::get().PlayBtnClickSound();
    }
}

void MainMenuController::PlayMenuMusic() {
    if (GameConfiguration::isMusicON()) {
        SoundService::get().PlayBGMusic("Music_MainMenu");
    }
}

void MainMenuController::HideIcon() {
    CrossPromotionService::get().HideIcons();
}

void MainMenuController::ShowIcons(ScreeName screen) {
    CrossPromotionService::get().ShowIcons(screen);
}

void MainMenuController::OnStartBtnClick() {
    OnButtonClickSound();
    HideIcon();
    setActive(modeSelectionPanel, true);
    AdvertService::get().ShowInterstitial(PlaceholderName::MainMenuPlay);
    AnalyticsService::get().LogEvent(OrvAnalyticsEvent::PlayBtn);
}

void MainMenuController::OnSettingsBtnClick() {
    OnButtonClickSound();
    if (SettingsPanel* settings = SettingsPanel::Instance()) {
        settings->Show();
    }
    HideIcon();
    AdvertService::get().ShowInterstitial(PlaceholderName::SettingsBtn);
    AnalyticsService::get().LogEvent(OrvAnalyticsEvent::SettingsBtn);
}

void MainMenuController::ModeSelection(int index) {
    GameConfiguration::SetModeNumber(index);
    setActive(LevelSelectionPanel, true);
    setActive(modeSelectionPanel, false);
}

void MainMenuController::GoToMenu() {
    setActive(MainMenuPanel, true);
    HideIcon();
    ShowIcons(ScreeName::MainMenu);
    setActive(modeSelectionPanel, false);
    OnButtonClickSound();
}

void MainMenuController::ShowLevelSelection(bool val) {
    setActive(LevelSelectionPanel, val);
}

void MainMenuController::ShowItemSelectionPanel(bool val) {
    setActive(ItemSelectionPanel, val);
    AnalyticsService::get().LogEvent(OrvAnalyticsEvent::WeaponSelect);
}

void MainMenuController::ShowLoadingScreen() {
    engine().log().info("loading");
    HideIcon();
    ShowIcons(ScreeName::Loading);
    setActive(LoadingScreenObj, true);
    invoke("LoadScene", kLoadingSeconds);
}

int MainMenuController::missionSceneFor(int environment, int mode) {
    if (environment < 0 || environment >= static_cast<int>(kMissionScenes.size())) {
        return -1;
    }
    return kMissionScenes[static_cast<std::size_t>(environment)][mode == 0 ? 0 : 1];
}

void MainMenuController::LoadScene() {
    const int environment = GameConfiguration::GetSelectedEnvironment();
    const int mode = GameConfiguration::GetModeNumber();
    const int scene = missionSceneFor(environment, mode);
    // Without a scene to go to, the menu stays usable rather than behind the loading panel.
    if (scene < 0 || engine().buildList().byIndex(scene) == nullptr) {
        engine().log().error("No mission scene for environment " + std::to_string(environment) + " in mode " +
                             std::to_string(mode));
        setActive(LoadingScreenObj, false);
        return;
    }
    engine().loadScene(scene);
}

}  // namespace fl
