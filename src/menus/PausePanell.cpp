/*
 * Runs the dialog shown while a mission is paused: buttons that leave, restart or resume it, and
 * switches that save a setting and redraw themselves. onStarted hooks up three buttons by
 * registered method name, and onEnabled redraws the settings from their saved values. Scene
 * changes go through panel::leaveMission; settings go through GameConfiguration, OrvSoundManager
 * or the panel helpers. Sensitivity and auto-fire also reach live objects, smoothMouseLook and
 * player, so they take effect without leaving the mission.
 */
#include "menus/PausePanell.h"

#include "core/GameConfiguration.h"
#include "core/OrvSoundManager.h"
#include "menus/PanelControls.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

using Config = GameConfiguration;

// Serves both as the scene Home loads and as the name OnMusicBtnClick compares with the active
// scene, so a renamed menu scene needs just this one change.
constexpr const char* kMenuScene = "MainMenu";
constexpr const char* kMissionScene = "GamePlay";
constexpr const char* kMenuMusic = "Music_MainMenu";

}  // namespace

// The strings are the names by which methods are looked up, so they must match those passed to
// panel::bind in onStarted letter for letter, including the capital L in "OnReplayBtnCLick".
// sceneName is left out because OnMusicBtnClick fills it at run time.
void PausePanell::describe(TypeBuilder<PausePanell>& t) {
    t.field("HomeBtn", &PausePanell::HomeBtn)
        .field("ReplayBtn", &PausePanell::ReplayBtn)
        .field("resumeBtn", &PausePanell::resumeBtn)
        .field("SoundBtn", &PausePanell::SoundBtn)
        .field("MusicBtn", &PausePanell::MusicBtn)
        .field("TargetBtn", &PausePanell::TargetBtn)
        .field("AutoFireBtn", &PausePanell::AutoFireBtn)
        .field("SoundTxt", &PausePanell::SoundTxt)
        .field("MusicTxt", &PausePanell::MusicTxt)
        .field("TargetTxt", &PausePanell::TargetTxt)
        .field("AutoFireTxt", &PausePanell::AutoFireTxt)
        .field("SmoothMouseSlider", &PausePanell::SmoothMouseSlider)
        .field("On", &PausePanell::On)
        .field("Off", &PausePanell::Off)
        .field("smoothMouseLook", &PausePanell::smoothMouseLook)
        .field("player", &PausePanell::player)
        .field("loadingPanel", &PausePanell::loadingPanel)
        .field("m_Scene", &PausePanell::m_Scene)
        .method("CheckSensivity", &PausePanell::CheckSensivity)
        .method("OnHomeBtnClick", &PausePanell::OnHomeBtnClick)
        .method("OnReplayBtnCLick", &PausePanell::OnReplayBtnCLick)
        .method("OnResumeBtnClick", &PausePanell::OnResumeBtnClick)
        .method("OnNextBtnClick", &PausePanell::OnNextBtnClick)
        .method("OnSoundBtnClick", &PausePanell::OnSoundBtnClick)
        .method("OnMusicBtnClick", &PausePanell::OnMusicBtnClick)
        .method("OnTargetBtnClick", &PausePanell::OnTargetBtnClick)
        .method("OnAutoFireBtnClick", &PausePanell::OnAutoFireBtnClick)
        .method("OnSensitivityChange", &PausePanell::OnSensitivityChange);
}

void PausePanell::onStarted() {
    panel::bind(HomeBtn, *this, "OnHomeBtnClick");
    panel::bind(ReplayBtn, *this, "OnReplayBtnCLick");
    panel::bind(resumeBtn, *this, "OnResumeBtnClick");
}

void PausePanell::onEnabled() {
    // Without a sound manager the sound and music switches keep the look they already have; the
    // settings below do not depend on it.
    if (OrvSoundManager::Instance() != nullptr) {
        showSwitches();
    }
    CheckSensivity();
    if (TargetBtn.get() != nullptr) {
        // A player with no stored choice starts with target assist on: the 1 is written before
        // targetAssistOn is asked, so the first drawing already shows that default. A panel
        // without this switch leaves the key untouched.
        if (!Config::HasKey(Config::IsTragetAssistOn)) {
            Config::SetIntegerKeyValue(Config::IsTragetAssistOn, 1);
        }
        panel::showSwitch(TargetBtn, panel::targetAssistOn(), On, Off, TargetTxt, "ON", "OFF");
    }
    panel::showSwitch(AutoFireBtn, Config::GetAutoFirePref() == 1, On, Off, AutoFireTxt, "ON", "OFF");
}

void PausePanell::showSwitches() {
    panel::showSwitch(SoundBtn, OrvSoundManager::isSoundON(), On, Off, SoundTxt, "ON", "OFF");
    panel::showSwitch(MusicBtn, OrvSoundManager::isMusicON(), On, Off, MusicTxt, "ON", "OFF");
}

// Also run when a mission starts, so the look begins at the saved sensitivity.
void PausePanell::CheckSensivity() {
    // The slider also gates the message to the look: a panel without one neither draws the setting
    // nor sends the saved smoothing.
    if (SmoothMouseSlider.get() == nullptr) {
        return;
    }
    panel::showSensitivity(SmoothMouseSlider);
    panel::sendToLook(smoothMouseLook, Config::GetTouchSmooths());
}

void PausePanell::OnHomeBtnClick() {
    panel::missionButtonStart(*this);
    panel::leaveMission(*this, loadingPanel, kMenuScene);
}

void PausePanell::OnReplayBtnCLick() {
    panel::missionButtonStart(*this);
    panel::leaveMission(*this, loadingPanel, kMissionScene);
}

void PausePanell::OnResumeBtnClick() {
    panel::missionButtonStart(*this);
    // Closes the panel by switching off its own object, so the next opening runs onEnabled again
    // and picks up settings changed in the meantime.
    gameObject().setActive(false);
}

void PausePanell::OnNextBtnClick() {
    panel::missionButtonStart(*this);
    // The level number has to be stored before the mission scene is requested, since the same
    // scene is loaded whichever level is selected. A stored 3 becomes 4; with nothing stored the
    // default 0 gives 1.
    Config::SetIntegerKeyValue(Config::SelectedLevelKey,
                               Config::GetIntegerKeyValue(Config::SelectedLevelKey, 0) + 1);
    panel::leaveMission(*this, loadingPanel, kMissionScene);
}

void PausePanell::OnSoundBtnClick() {
    const bool on = !OrvSoundManager::isSoundON();
    OrvSoundManager::setSoundValue(on ? 1 : 0);
    panel::showSwitch(SoundBtn, on, On, Off, SoundTxt, "ON", "OFF");
}

// Inside a mission turning music on only stores the switch: the menu's music is not the mission's.
void PausePanell::OnMusicBtnClick() {
    // Read again on each press, because the choice below depends on the scene that is active now.
    // With music off in "GamePlay", a press saves on and shows "ON" but starts no track; the same
    // press in "MainMenu" starts the menu track. Switching off stops the music in either scene.
    sceneName = engine().activeSceneName();
    const bool on = !OrvSoundManager::isMusicON();
    OrvSoundManager::setMusicValue(on ? 1 : 0);
    panel::showSwitch(MusicBtn, on, On, Off, MusicTxt, "ON", "OFF");
    OrvSoundManager* sound = OrvSoundManager::Instance();
    if (sound == nullptr) {
        return;
    }
    if (!on) {
        sound->StopBgMusic();
    } else if (sceneName == kMenuScene) {
        sound->PlayBGMusic(kMenuMusic);
    }
}

void PausePanell::OnTargetBtnClick() {
    const bool on = panel::flipTargetAssist();
    panel::showSwitch(TargetBtn, on, On, Off, TargetTxt, "On", "Off");
}

// The player's own switch flips when there is a player to answer; otherwise only the saved value does.
void PausePanell::OnAutoFireBtnClick() {
    GameObject* target = player.get();
    // The saved value is flipped here only if the message found no taker; flipping it in both
    // places would cancel the change out. With 1 saved and no player, 0 is stored and the label
    // reads "OFF".
    if (target == nullptr || !target->sendMessage("AutoFire")) {
        Config::SetAutoFire(Config::GetAutoFirePref() == 1 ? 0 : 1);
    }
    // Drawn from the saved preference, not from a local result, so a player that answers AutoFire
    // must have stored its new state before sendMessage returns, or the label shows the old one.
    panel::showSwitch(AutoFireBtn, Config::GetAutoFirePref() == 1, On, Off, AutoFireTxt, "ON", "OFF");
}

void PausePanell::OnSensitivityChange() {
    // An empty result means there is no new smoothing to pass on, so the look keeps its current
    // value.
    if (const auto smoothing = panel::storeSensitivity(SmoothMouseSlider)) {
        panel::sendToLook(smoothMouseLook, *smoothing);
    }
}

}  // namespace fl
