#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// The interface of the single-list levels: the player's controls, timer, enemy count, headshot banner,
// the complete, failed, pause and objective panels, and the full-screen fade of a cut-scene.
class UIController : public Component {
  public:
    static constexpr const char* kTypeName = "UIController";
    static void describe(TypeBuilder<UIController>& t);

    static UIController* instance();

    static constexpr float kHeadshotSeconds = 1.2f;
    static constexpr float kCutSceneSeconds = 5.0f;
    // Equal to kFadeSeconds, so the controls return when the fader has become opaque; change the
    // two together.
    static constexpr float kHideCutSceneSeconds = 2.0f;
    // Length of one direction: fading in and then out takes about 4 seconds.
    static constexpr float kFadeSeconds = 2.0f;
    // The least wait between two alpha changes, which gives at most about 200 steps in one fade.
    static constexpr float kFadeStep = 0.01f;
    static constexpr int kObjectiveWeapon = 6;

    void onCreated() override;
    void onDestroyed() override;

    void ShowPlayerCOntrols(bool val);
    void SHowEnemyCountObj(bool val);
    void EnemyCountUpdate(int count);
    // The level clock's text.
    void showTime(const std::string& text);
    // The clock is shown in timed levels only.
    void showClock(bool shown);
    void ShowLevelCompletePanel();
    void ShowLevelFailedPanel();
    void ShowPausePanel();
    void ShowObjectivePanel(std::string data);
    void OnOkBtnCick();
    void ShowHeadshotTxt();
    void hideHeadshotTxt();
    void SelectWeapon();
    void OnChangeViewClick();
    void StartHidingScene();
    void HideCutscene();
    void FadeIn();
    void FadeOut();

  private:
    Handle<GameObject> playerControlsObj, gamePlayUIObj;
    Handle<Button> pauseBtn, changeViewBtn, OkBtn;
    Handle<GameObject> headshotTxt, TimePanel, EnemyCountObj;
    Handle<Text> timeTxt, enemyCountTxt, ObjectivesTxt;
    Handle<GameObject> LevelCompletePanel, LevelFailedPanel, PausePanel, ObjectivePanel, LoadingPanel;
    Handle<Image> FaderImg;

    void bind(const Handle<Button>& button, const char* method);
    void setFaderAlpha(float alpha);
    float fadeElapsed(double start) const;
    Routine fadeIn();
    Routine fadeOut();
};

}  // namespace fl
