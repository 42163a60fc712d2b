/*
 * Runs the level's interface, switching panels, labels and controls on and off for other code and
 * for the buttons. Each scene object is reached through a handle that may be empty, and then that
 * step is skipped. The OK button starts the level, either directly or through a cut-scene chain of
 * StartHidingScene, FadeIn, HideCutscene and FadeOut linked by timed calls. Time scale is shared
 * state: the complete, failed and pause panels set it to 0 and the OK button sets it back to 1.
 */
#include "mission/UIController.h"

#include <algorithm>

#include "core/AdvertService.h"
#include "core/GameConfiguration.h"
#include "core/PlayerSlot.h"
#include "core/SoundService.h"
#include "mission/GameController.h"
#include "mission/LevelController.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"

namespace fl {
namespace {

void setActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) {
        o->setActive(active);
    }
}

void playSound(const char* name) {
    if (GameConfiguration::isSoundON()) {
        SoundService::get().PlaySound(name);
    }
}

void playClick() {
    if (GameConfiguration::isSoundON()) {
        SoundService::get().PlayBtnClickSound();
    }
}

}  // namespace

// bind and invoke name their methods as text, and those names are registered here. Renaming such a
// method means changing both places.
void UIController::describe(TypeBuilder<UIController>& t) {
    t.field("playerControlsObj", &UIController::playerControlsObj)
        .field("gamePlayUIObj", &UIController::gamePlayUIObj)
        .field("pauseBtn", &UIController::pauseBtn)
        .field("changeViewBtn", &UIController::changeViewBtn)
        .field("headshotTxt", &UIController::headshotTxt)
        .field("TimePanel", &UIController::TimePanel)
        .field("timeTxt", &UIController::timeTxt)
        .field("EnemyCountObj", &UIController::EnemyCountObj)
        .field("enemyCountTxt", &UIController::enemyCountTxt)
        .field("LevelCompletePanel", &UIController::LevelCompletePanel)
        .field("LevelFailedPanel", &UIController::LevelFailedPanel)
        .field("PausePanel", &UIController::PausePanel)
        .field("ObjectivePanel", &UIController::ObjectivePanel)
        .field("ObjectivesTxt", &UIController::ObjectivesTxt)
        .field("OkBtn", &UIController::OkBtn)
        .field("LoadingPanel", &UIController::LoadingPanel)
        .field("FaderImg", &UIController::FaderImg)
        .method("ShowPlayerCOntrols", &UIController::ShowPlayerCOntrols)
        .method("SHowEnemyCountObj", &UIController::SHowEnemyCountObj)
        .method("EnemyCountUpdate", &UIController::EnemyCountUpdate)
        .method("ShowLevelCompletePanel", &UIController::ShowLevelCompletePanel)
        .method("ShowLevelFailedPanel", &UIController::ShowLevelFailedPanel)
        .method("ShowPausePanel", &UIController::ShowPausePanel)
        .method("ShowObjectivePanel", &UIController::ShowObjectivePanel)
        .method("OnOkBtnCick", &UIController::OnOkBtnCick)
        .method("ShowHeadshotTxt", &UIController::ShowHeadshotTxt)
        .method("hideHeadshotTxt", &UIController::hideHeadshotTxt)
        .method("SelectWeapon", &UIController::SelectWeapon)
        .method("OnChangeViewClick", &UIController::OnChangeViewClick)
        .method("StartHidingScene", &UIController::StartHidingScene)
        .method("HideCutscene", &UIController::HideCutscene)
        .method("FadeIn", &UIController::FadeIn)
        .method("FadeOut", &UIController::FadeOut);
}

UIController* UIController::instance() {
    return SingleInstance<UIController>::get();
}

void UIController::onCreated() {
    // A second controller destroys its own object and returns before binding, so its buttons get
    // no listeners and the first instance stays in charge.
    if (!SingleInstance<UIController>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    bind(pauseBtn, "ShowPausePanel");
    setActive(LoadingPanel, false);
    bind(OkBtn, "OnOkBtnCick");
    bind(changeViewBtn, "OnChangeViewClick");
    // The controls stay hidden until the objective is confirmed.
    setActive(playerControlsObj, false);
    setActive(gamePlayUIObj, false);
}

void UIController::onDestroyed() {
    SingleInstance<UIController>::release(*this);
}

// The listener keeps the object, type name and method name rather than a function pointer. An
// empty handle is skipped, so a scene may leave a button out.
void UIController::bind(const Handle<Button>& button, const char* method) {
    if (Button* b = button.get()) {
        b->onClick.addListener({Handle<GameObject>(&gameObject()), kTypeName, method, {}});
    }
}

void UIController::ShowPlayerCOntrols(bool val) {
    setActive(playerControlsObj, val);
    setActive(gamePlayUIObj, val);
}

void UIController::SHowEnemyCountObj(bool val) {
    setActive(EnemyCountObj, val);
}

void UIController::EnemyCountUpdate(int count) {
    if (Text* text = enemyCountTxt.get()) {
        text->text = std::to_string(count);
    }
}

void UIController::showTime(const std::string& text) {
    if (Text* t = timeTxt.get()) {
        t->text = text;
    }
}

void UIController::showClock(bool shown) {
    setActive(TimePanel, shown);
}

void UIController::ShowLevelCompletePanel() {
    // Stops game time before anything is shown. The panel is made active before the interstitial
    // is requested, so the panel does not depend on the outcome of that request.
    engine().time().setTimeScale(0.0f);
    playSound("LevelCOmplete");
    setActive(LevelCompletePanel, true);
    AdvertService::get().ShowInterstitial(PlaceholderName::GamePlayComplete);
    engine().log().error("UICONTROLLER: LevelComplete");
}

void UIController::ShowLevelFailedPanel() {
    engine().time().setTimeScale(0.0f);
    engine().log().error("UICONTROLLER: Levelfail");
    playSound("Failed");
    setActive(LevelFailedPanel, true);
    AdvertService::get().ShowInterstitial(PlaceholderName::GamePlayFail);
}

void UIController::ShowPausePanel() {
    playClick();
    engine().time().setTimeScale(0.0f);
    engine().log().error("UICONTROLLER: LevelPause");
    setActive(PausePanel, true);
    AdvertService::get().ShowInterstitial(PlaceholderName::PauseBtn);
}

// The text is taken by value and moved into the label; without a label it is dropped, but the
// panel still opens.
void UIController::ShowObjectivePanel(std::string data) {
    setActive(ObjectivePanel, true);
    if (Text* text = ObjectivesTxt.get()) {
        text->text = std::move(data);
    }
}

// The level starts on the OK: its cut-scene first when it has one, else its waves (in a wave level) and
// the player's controls.
void UIController::OnOkBtnCick() {
    playClick();
    if (const LevelController* level = LevelController::instance()) {
        if (level->cutScene() && level->cutSceneObject() != nullptr) {
            level->cutSceneObject()->setActive(true);
            // Controls stay hidden on this path. StartHidingScene runs after 5 seconds and
            // HideCutscene 2 seconds later, so the player gets control about 7 seconds after the
            // OK.
            invoke("StartHidingScene", kCutSceneSeconds);
        } else {
            if (level->type() == LevelType::WaveMode && level->waveManagerObject() != nullptr) {
                level->waveManagerObject()->setActive(true);
            }
            ShowPlayerCOntrols(true);
        }
    } else {
        ShowPlayerCOntrols(true);
    }
    // Done on each path, so a level without a controller or cut-scene starts running as well.
    engine().time().setTimeScale(1.0f);
    setActive(ObjectivePanel, false);
}

void UIController::ShowHeadshotTxt() {
    // The kill is counted before the banner is touched and does not depend on a banner being set.
    if (GameController* game = GameController::instance()) {
        game->headshotDown();
    }
    engine().log().info("Headshot kill");
    setActive(headshotTxt, true);
    // Every kill schedules its own hide, so the first one ends the banner.
    invoke("hideHeadshotTxt", kHeadshotSeconds);
}

// With kills at 0 and 1.0 seconds, the first call hides the banner at 1.2, and the second, at 2.2,
// finds it already hidden.
void UIController::hideHeadshotTxt() {
    setActive(headshotTxt, false);
}

void UIController::SelectWeapon() {
    if (const PlayerSlot* slot = PlayerSlot::get()) {
        if (GameObject* weapons = slot->weaponHolder()) {
            // The holder receives the weapon number, 6, by message name; without a slot or a
            // holder nothing is sent.
            weapons->sendMessage("SelectWeapon", kObjectiveWeapon);
        }
    }
}

void UIController::OnChangeViewClick() {
    if (PlayerSlot* slot = PlayerSlot::get()) {
        slot->toggleView();
    }
}

void UIController::StartHidingScene() {
    FadeIn();
    // This wait equals kFadeSeconds, so the cut-scene object is switched off around the moment the
    // fader is fully opaque and the change is covered.
    invoke("HideCutscene", kHideCutSceneSeconds);
}

void UIController::HideCutscene() {
    ShowPlayerCOntrols(true);
    // The level is looked up again because this runs long after the OK. The controls above come
    // back even if the level is gone by now.
    if (const LevelController* level = LevelController::instance(); level != nullptr && level->cutScene()) {
        if (GameObject* scene = level->cutSceneObject()) {
            scene->setActive(false);
        }
    }
}

void UIController::FadeIn() {
    // The object is switched on before the routine first sets an alpha. A finished fade-out leaves
    // the alpha at 0, so a later fade starts from clear.
    if (Image* fader = FaderImg.get()) {
        fader->gameObject().setActive(true);
    }
    startRoutine(fadeIn(), "FadeIn");
}

void UIController::FadeOut() {
    startRoutine(fadeOut(), "FadeOut");
}

void UIController::setFaderAlpha(float alpha) {
    if (Image* fader = FaderImg.get()) {
        fader->color.a = std::clamp(alpha, 0.0f, 1.0f);
    }
}

// Measures from the start time instead of adding up steps, so long frames do not stretch a fade.
float UIController::fadeElapsed(double start) const {
    return static_cast<float>(engine().time().gameTime() - start);
}

Routine UIController::fadeIn() {
    const double start = engine().time().gameTime();
    for (float elapsed = 0.0f; elapsed < kFadeSeconds;) {
        co_await waitSeconds(kFadeStep);
        elapsed = fadeElapsed(start);
        // After 0.5 of the 2 seconds the alpha is 0.25.
        const float alpha = std::clamp(elapsed / kFadeSeconds, 0.0f, 1.0f);
        setFaderAlpha(alpha);
        // Alpha reaches 1 at the same moment the loop condition would fail, so the hand-over to
        // FadeOut has to happen here, inside the loop.
        if (alpha >= 1.0f) {
            FadeOut();
            co_return;
        }
    }
}

Routine UIController::fadeOut() {
    const double start = engine().time().gameTime();
    for (float elapsed = 0.0f; elapsed < kFadeSeconds;) {
        co_await waitSeconds(kFadeStep);
        elapsed = fadeElapsed(start);
        // The mirror of fadeIn: after 0.5 seconds the alpha is 0.75.
        const float alpha = 1.0f - std::clamp(elapsed / kFadeSeconds, 0.0f, 1.0f);
        setFaderAlpha(alpha);
        if (alpha <= 0.0f) {
            break;
        }
    }
    // Ends exactly at clear, then switches the object off so that no invisible full-screen image
    // stays active.
    setFaderAlpha(0.0f);
    if (Image* fader = FaderImg.get()) {
        fader->gameObject().setActive(false);
    }
}

}  // namespace fl
