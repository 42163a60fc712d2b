/*
 * Play choices are written to GameConfiguration first, then this panel is hidden and the next one
 * shown, so the next panel finds the choice already stored. The menu's panels are reached through
 * MainMenuController::instance(), while singleListPanel is held by this component. Going back to
 * the main panel stores nothing and brings back the menu's icons and music.
 */
#include "menus/ModeSelection.h"

#include "core/GameConfiguration.h"
#include "menus/MainMenuController.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

void showPanel(Handle<GameObject> MainMenuController::*panel) {
    if (MainMenuController* menu = MainMenuController::instance()) {
        if (GameObject* o = (menu->*panel).get()) {
            o->setActive(true);
        }
    }
}

}  // namespace

void ModeSelection::ShowLevelSelection() {
    GameConfiguration::SetInfiniteMode("No");
    gameObject().setActive(false);
    showPanel(&MainMenuController::LevelSelectionPanel);
}

void ModeSelection::ShowGunSelection() {
    GameConfiguration::SetInfiniteMode("Yes");
    // The endless run plays the missions' scenes, whatever mode was chosen before.
    GameConfiguration::SetModeNumber(0);
    gameObject().setActive(false);
    showPanel(&MainMenuController::ItemSelectionPanel);
}

// The missions' mode, chosen by the environment whose scene holds the single-list levels.
void ModeSelection::ShowSingleListLevels() {
    GameObject* panel = singleListPanel.get();
    // Checked before anything is stored: without a panel, or with the default environment of -1,
    // the settings stay as they were and this panel stays up.
    if (panel == nullptr || singleListEnvironment < 0) {
        return;
    }
    GameConfiguration::SetInfiniteMode("No");
    GameConfiguration::SetModeNumber(0);
    GameConfiguration::SetSelectedEnvironment(singleListEnvironment);
    gameObject().setActive(false);
    panel->setActive(true);
}

void ModeSelection::GoToMenu() {
    MainMenuController* menu = MainMenuController::instance();
    if (menu != nullptr) {
        menu->ShowIcons(ScreeName::MainMenu);
    }
    showPanel(&MainMenuController::MainMenuPanel);
    gameObject().setActive(false);
    if (menu != nullptr) {
        menu->PlayMenuMusic();
    }
}

}  // namespace fl
