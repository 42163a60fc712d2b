/*
 * Shows and saves the sound, music and look sensitivity settings for the menus. One instance
 * claims the shared slot and outlives scene loads, so other code reaches it through Instance. Show
 * switches the root on, orders it against the top bar, turns the backdrop cameras off and redraws
 * the controls from saved values; Hide undoes the root and camera steps. The click handlers save
 * first, then redraw, then tell the sound manager if there is one.
 */
#include "menus/SettingsPanel.h"

#include "core/GameConfiguration.h"
#include "core/OrvSoundManager.h"
#include "menus/MainMenuController.h"
#include "menus/PanelControls.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

namespace {

constexpr const char* kMenuMusic = "Music_MainMenu";

// Entries that yield no object are skipped, which matters because the panel outlives the scene in
// which it was made.
void setCameras(const std::vector<Handle<GameObject>>& cameras, bool active) {
    for (const Handle<GameObject>& camera : cameras) {
        if (GameObject* o = camera.get()) {
            o->setActive(active);
        }
    }
}

}  // namespace

void SettingsPanel::describe(TypeBuilder<SettingsPanel>& t) {
    t.field("_UIRoot", &SettingsPanel::_UIRoot)
        .field("Sound", &SettingsPanel::Sound)
        .field("Music", &SettingsPanel::Music)
        .field("Sound_child_Img", &SettingsPanel::Sound_child_Img)
        .field("Music_child_Img", &SettingsPanel::Music_child_Img)
        .field("soundText", &SettingsPanel::soundText)
        .field("musicText", &SettingsPanel::musicText)
        .field("OnImage", &SettingsPanel::OnImage)
        .field("OffImage", &SettingsPanel::OffImage)
        .field("otherCams", &SettingsPanel::otherCams)
        .field("GPSounds", &SettingsPanel::GPSounds)
        .field("smoothMouse", &SettingsPanel::smoothMouse)
        .field("topBar", &SettingsPanel::topBar)
        .method("Show", &SettingsPanel::Show)
        .method("Hide", &SettingsPanel::Hide)
        .method("CheckSensivity", &SettingsPanel::CheckSensivity)
        .method("ChangeSensitivity", &SettingsPanel::ChangeSensitivity)
        .method("OnSoundBtnClick", &SettingsPanel::OnSoundBtnClick)
        .method("OnMusicBtnClick", &SettingsPanel::OnMusicBtnClick);
}

SettingsPanel* SettingsPanel::Instance() {
    return SingleInstance<SettingsPanel>::get();
}

void SettingsPanel::onCreated() {
    // The first panel to claim the slot keeps it. A later copy destroys its whole object and
    // returns before surviveSceneLoads, so it is not carried into the next scene.
    if (!SingleInstance<SettingsPanel>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    gameObject().surviveSceneLoads();
}

void SettingsPanel::onDestroyed() {
    SingleInstance<SettingsPanel>::release(*this);
}

void SettingsPanel::update() {
    // The order of the two tests matters: a hidden panel does not ask for the back press at all,
    // which leaves it to whatever else is listening.
    if (shown() && engine().input().takeBack()) {
        Hide();
    }
}

bool SettingsPanel::shown() const {
    const GameObject* root = _UIRoot.get();
    return root != nullptr && root->activeSelf();
}

void SettingsPanel::Show() {
    if (GameObject* root = _UIRoot.get()) {
        root->setActive(true);
    }
    placeBelowTopBar();
    onShown();
}

void SettingsPanel::Hide() {
    if (GameObject* root = _UIRoot.get()) {
        root->setActive(false);
    }
    onHidden();
}

// Without a top bar (or one under another parent) the panel keeps its place.
void SettingsPanel::placeBelowTopBar() {
    GameObject* bar = topBar.get();
    GameObject* root = _UIRoot.get();
    // Sibling indices can be compared only under one parent, so a differing or absent parent ends
    // the method here.
    if (bar == nullptr || root == nullptr || bar->transform().parent() == nullptr ||
        bar->transform().parent() != root->transform().parent()) {
        return;
    }
    const auto& siblings = bar->transform().parent()->children();
    std::size_t barIndex = 0;
    while (barIndex < siblings.size() && siblings[barIndex] != &bar->transform()) {
        ++barIndex;
    }
    // Asks for the slot just before the bar, so that the bar is drawn on top: a bar at index 3
    // sends the panel to 2. A bar at index 0 is handled apart because the index is unsigned, and 0
    // - 1 would wrap to a huge number.
    root->transform().setSiblingIndex(barIndex > 0 ? barIndex - 1 : 0);
}

void SettingsPanel::onShown() {
    // The cameras and the CamsAreoff flag must change together, here and in onHidden, since the
    // flag is how MainMenuController's side learns their state.
    setCameras(otherCams, false);
    MainMenuController::CamsAreoff = true;
    showSwitches();
    CheckSensivity();
}

void SettingsPanel::onHidden() {
    setCameras(otherCams, true);
    MainMenuController::CamsAreoff = false;
}

void SettingsPanel::showSwitches() {
    panel::showSwitch(Sound_child_Img, OrvSoundManager::isSoundON(), OnImage, OffImage, soundText, "ON",
                      "OFF");
    panel::showSwitch(Music_child_Img, OrvSoundManager::isMusicON(), OnImage, OffImage, musicText, "ON",
                      "OFF");
}

void SettingsPanel::CheckSensivity() {
    panel::showSensitivity(smoothMouse);
}

void SettingsPanel::ChangeSensitivity() {
    // The result is dropped because the menus have no player look to inform;
    // PausePanell::CheckSensivity sends the saved smoothing to the look.
    panel::storeSensitivity(smoothMouse);
}

// The click comes after the switch, so it sounds only when sound is now on.
void SettingsPanel::OnSoundBtnClick() {
    const bool on = !OrvSoundManager::isSoundON();
    OrvSoundManager::setSoundValue(on ? 1 : 0);
    panel::showSwitch(Sound_child_Img, on, OnImage, OffImage, soundText, "ON", "OFF");
    if (OrvSoundManager* sound = OrvSoundManager::Instance()) {
        sound->PlayBtnClickSound();
    }
}

void SettingsPanel::OnMusicBtnClick() {
    const bool on = !OrvSoundManager::isMusicON();
    OrvSoundManager::setMusicValue(on ? 1 : 0);
    panel::showSwitch(Music_child_Img, on, OnImage, OffImage, musicText, "ON", "OFF");
    if (OrvSoundManager* sound = OrvSoundManager::Instance()) {
        // Turning music on starts the menu track at once, with no scene check as in PausePanell,
        // because this panel belongs to the menus. Without a manager the choice is still saved and
        // drawn.
        if (on) {
            sound->PlayBGMusic(kMenuMusic);
        } else {
            sound->StopBgMusic();
        }
    }
}

}  // namespace fl
