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

// The buttons and switches of the single-list mission's panels (complete, failed, pause): home, replay,
// resume and next, sound and music pictures, target assist and the sensitivity slider. Back (Escape, the
// back key, a pad's B) resumes when the panel has a resume button.
class GamePlayPanel : public Component {
  public:
    static constexpr const char* kTypeName = "GamePlayPanel";
    static void describe(TypeBuilder<GamePlayPanel>& t);

    Handle<Button> HomeBtn, ReplayBtn, resumeBtn, nextBtn;
    Handle<Text> RewardsTxt, enemykillsTxt, headshotCountTxt;
    Handle<Image> SoundBtn, MusicBtn, TargetBtn;
    Handle<Text> SoundTxt, MusicTxt, TargetTxt;
    Handle<Slider> SmoothMouseSlider;
    // The object carrying the player's look; it is sent SetTouchSmoothing.
    Handle<GameObject> smoothMouseLook;
    std::string On, Off;
    // Shown while the next scene loads; optional.
    Handle<GameObject> loadingPanel;

    void onEnabled() override;
    void onStarted() override;
    void update() override;
    void onDisabled() override;

    void OnHomeBtnClick();
    void OnReplayBtnCLick();
    void OnResumeBtnClick();
    void OnNextBtnClick();
    void OnSoundBtnClick();
    void OnMusicBtnClick();
    void OnTargetBtnClick();
    void OnSensitivityChange();
    void ChangetouchSmoothValue();
};

}  // namespace fl
