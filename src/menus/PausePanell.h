#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The mission's pause panel: the mission buttons and the settings, which act on the running mission at
// once (the look's sensitivity is handed over by name). Back (Escape, the back key, a pad's B) resumes.
class PausePanell : public Component {
  public:
    static constexpr const char* kTypeName = "PausePanell";
    static void describe(TypeBuilder<PausePanell>& t);

    Handle<Button> HomeBtn, ReplayBtn, resumeBtn;
    Handle<Image> SoundBtn, MusicBtn, TargetBtn, AutoFireBtn;
    Handle<Text> SoundTxt, MusicTxt, TargetTxt, AutoFireTxt;
    Handle<Slider> SmoothMouseSlider;
    std::string On, Off;
    // The object carrying the player's look; it is sent SetTouchSmoothing.
    Handle<GameObject> smoothMouseLook;
    // The player, sent AutoFire so its own switch flips; optional.
    Handle<GameObject> player;
    // Shown while the next scene loads; optional.
    Handle<GameObject> loadingPanel;
    std::string m_Scene;
    std::string sceneName;

    void onEnabled() override;
    void onStarted() override;

    void CheckSensivity();
    void OnHomeBtnClick();
    void OnReplayBtnCLick();
    void OnResumeBtnClick();
    void OnNextBtnClick();
    void OnSoundBtnClick();
    void OnMusicBtnClick();
    void OnTargetBtnClick();
    void OnAutoFireBtnClick();
    void OnSensitivityChange();

  private:
    void showSwitches();
};

}  // namespace fl
