/*
 * Turns button presses on the mission's panels into scene changes, resuming and stored settings.
 * Starting binds four buttons by method name, and enabling redraws the switches and slider from
 * the current settings. The home, replay, resume and next handlers first run missionButtonStart,
 * then hand over to a scene helper or hide the object. The sound and music toggles store the
 * setting before drawing it, so picture and text follow the new state.
 */
#include "menus/GamePlayPanel.h"

#include "core/GameConfiguration.h"
#include "core/OrvSoundManager.h"
#include "menus/PanelControls.h"
#include "menus/TopBarGameplay.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

using Config = GameConfiguration;

constexpr const char* kMenuScene = "MainMenu";

}  // namespace

// Handlers are found by these strings, so a name here and the one given to panel::bind must match
// to the letter, the capital L in OnReplayBtnCLick included.
void GamePlayPanel::describe(TypeBuilder<GamePlayPanel>& t) {
    t.field("HomeBtn", &GamePlayPanel::HomeBtn)
        .field("ReplayBtn", &GamePlayPanel::ReplayBtn)
        .field("resumeBtn", &GamePlayPanel::resumeBtn)
        .field("nextBtn", &GamePlayPanel::nextBtn)
        .field("RewardsTxt", &GamePlayPanel::RewardsTxt)
        .field("enemykillsTxt", &GamePlayPanel::enemykillsTxt)
        .field("headshotCountTxt", &GamePlayPanel::headshotCountTxt)
        .field("SoundBtn", &GamePlayPanel::SoundBtn)
        .field("MusicBtn", &GamePlayPanel::MusicBtn)
        .field("TargetBtn", &GamePlayPanel::TargetBtn)
        .field("SoundTxt", &GamePlayPanel::SoundTxt)
        .field("MusicTxt", &GamePlayPanel::MusicTxt)
        .field("TargetTxt", &GamePlayPanel::TargetTxt)
        .field("SmoothMouseSlider", &GamePlayPanel::SmoothMouseSlider)
        .field("smoothMouseLook", &GamePlayPanel::smoothMouseLook)
        .field("On", &GamePlayPanel::On)
        .field("Off", &GamePlayPanel::Off)
        .field("loadingPanel", &GamePlayPanel::loadingPanel)
        .method("OnHomeBtnClick", &GamePlayPanel::OnHomeBtnClick)
        .method("OnReplayBtnCLick", &GamePlayPanel::OnReplayBtnCLick)
        .method("OnResumeBtnClick", &GamePlayPanel::OnResumeBtnClick)
        .method("OnNextBtnClick", &GamePlayPanel::OnNextBtnClick)
        .method("OnSoundBtnClick", &GamePlayPanel::OnSoundBtnClick)
        .method("OnMusicBtnClick", &GamePlayPanel::OnMusicBtnClick)
        .method("OnTargetBtnClick", &GamePlayPanel::OnTargetBtnClick)
        .method("OnSensitivityChange", &GamePlayPanel::OnSensitivityChange)
        .method("ChangetouchSmoothValue", &GamePlayPanel::ChangetouchSmoothValue);
}

void GamePlayPanel::onStarted() {
    panel::bind(HomeBtn, *this, "OnHomeBtnClick");
    panel::bind(ReplayBtn, *this, "OnReplayBtnCLick");
    panel::bind(resumeBtn, *this, "OnResumeBtnClick");
    panel::bind(nextBtn, *this, "OnNextBtnClick");
}

// Pictures only: the texts keep what the scene or the last toggle wrote.
void GamePlayPanel::onEnabled() {
    // Without a sound manager the sound and music pictures keep what they had, while the slider
    // and target assist are still refreshed.
    if (OrvSoundManager::Instance() != nullptr) {
        panel::showSwitch(SoundBtn, OrvSoundManager::isSoundON(), On, Off);
        panel::showSwitch(MusicBtn, OrvSoundManager::isMusicON(), On, Off);
    }
    panel::showSensitivity(SmoothMouseSlider);
    panel::showSwitch(TargetBtn, panel::targetAssistOn(), On, Off);
}

void GamePlayPanel::update() {
    // A panel with no resume button never acts on back here; with one, back runs the same handler
    // as the button.
    if (resumeBtn.get() != nullptr && engine().input().snapshot().backPressed()) {
        OnResumeBtnClick();
    }
}

void GamePlayPanel::onDisabled() {
    if (TopBarGameplay* bar = TopBarGameplay::Instance()) {
        bar->HideTopBar();
    }
}

void GamePlayPanel::OnHomeBtnClick() {
    panel::missionButtonStart(*this);
    panel::leaveMission(*this, loadingPanel, kMenuScene);
}

// Replay and next load the scene being played: the single-list levels are not all in the first mission.
void GamePlayPanel::OnReplayBtnCLick() {
    panel::missionButtonStart(*this);
    panel::replayMission(*this, loadingPanel);
}

void GamePlayPanel::OnResumeBtnClick() {
    panel::missionButtonStart(*this);
    gameObject().setActive(false);
}

void GamePlayPanel::OnNextBtnClick() {
    panel::missionButtonStart(*this);
    // The new level is stored before the scene reloads, so the reloaded mission can read it: a
    // stored 4 becomes 5, and a missing key counts as 0 and becomes 1.
    Config::SetIntegerKeyValue(Config::SelectedLevelKey,
                               Config::GetIntegerKeyValue(Config::SelectedLevelKey, 0) + 1);
    panel::replayMission(*this, loadingPanel);
}

void GamePlayPanel::OnSoundBtnClick() {
    // The state is read once and inverted, and that one value is both stored as 1 or 0 and drawn.
    const bool on = !OrvSoundManager::isSoundON();
    OrvSoundManager::setSoundValue(on ? 1 : 0);
    panel::showSwitch(SoundBtn, on, On, Off, SoundTxt, "ON", "OFF");
}

// The switch only: the mission's music is neither stopped nor started here.
void GamePlayPanel::OnMusicBtnClick() {
    const bool on = !OrvSoundManager::isMusicON();
    OrvSoundManager::setMusicValue(on ? 1 : 0);
    panel::showSwitch(MusicBtn, on, On, Off, MusicTxt, "On", "OFF");
}

void GamePlayPanel::OnTargetBtnClick() {
    const bool on = panel::flipTargetAssist();
    panel::showSwitch(TargetBtn, on, On, Off, TargetTxt, "On", "Off");
}

void GamePlayPanel::OnSensitivityChange() {
    panel::storeSensitivity(SmoothMouseSlider);
}

void GamePlayPanel::ChangetouchSmoothValue() {
    const Slider* slider = SmoothMouseSlider.get();
    // Needs both the look object and the slider; if either is gone, nothing is sent or stored.
    if (smoothMouseLook.get() == nullptr || slider == nullptr) {
        return;
    }
    // The look gets three times the slider's value, so 0.5 is sent as 1.5, while storeSensitivity
    // is handed the slider itself.
    panel::sendToLook(smoothMouseLook, slider->value * 3.0f);
    panel::storeSensitivity(SmoothMouseSlider);
}

}  // namespace fl
