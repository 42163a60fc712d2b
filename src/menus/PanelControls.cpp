/*
 * Free functions that the panels call to draw and change their controls. They keep no state of
 * their own: saved values live in GameConfiguration, and every handle is looked up again at each
 * call, so an element that has gone is simply skipped. Leaving a mission takes two steps,
 * missionButtonStart and then leaveMission or replayMission.
 */
#include "menus/PanelControls.h"

#include "core/GameConfiguration.h"
#include "core/OrvSoundManager.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"

namespace fl::panel {

void setActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) {
        o->setActive(active);
    }
}

bool isShown(const Handle<GameObject>& object) {
    const GameObject* o = object.get();
    return o != nullptr && o->activeInHierarchy();
}

using Config = GameConfiguration;

void setPicture(const Handle<Image>& image, const std::string& picture) {
    if (Image* i = image.get()) {
        i->picture = picture;
    }
}

void setText(const Handle<Text>& text, std::string_view words) {
    if (Text* t = text.get()) {
        t->text = std::string(words);
    }
}

void showSwitch(const Handle<Image>& icon, bool isOn, const std::string& on, const std::string& off,
                const Handle<Text>& text, std::string_view onWords, std::string_view offWords) {
    setPicture(icon, isOn ? on : off);
    // With no words given the text is left untouched. If just one of the two is given, the other
    // state empties the text.
    if (!onWords.empty() || !offWords.empty()) {
        setText(text, isOn ? onWords : offWords);
    }
}

bool targetAssistOn() {
    return Config::GetSwitchValue(Config::IsTragetAssistOn, 1) == 1;
}

bool flipTargetAssist() {
    const bool on = !targetAssistOn();
    Config::SetIntegerKeyValue(Config::IsTragetAssistOn, on ? 1 : 0);
    return on;
}

void showSensitivity(const Handle<Slider>& slider) {
    if (Slider* s = slider.get()) {
        // A saved smoothing of 1.5 puts the slider at 0.5, and storeSensitivity turns 0.5 back
        // into 1.5, so the two factors must change together.
        s->setValueWithoutNotify(Config::GetTouchSmooths() / 3.0f);
    }
}

std::optional<float> storeSensitivity(const Handle<Slider>& slider) {
    const Slider* s = slider.get();
    if (s == nullptr) {
        return std::nullopt;
    }
    const float smoothing = s->value * 3.0f;
    Config::SetFloatKeyValue(Config::touchSmoothsKey, smoothing);
    return smoothing;
}

void sendToLook(const Handle<GameObject>& look, float smoothing) {
    if (GameObject* o = look.get()) {
        o->sendMessage("SetTouchSmoothing", smoothing);
    }
}

void bind(const Handle<Button>& button, Component& owner, const char* method) {
    if (Button* b = button.get()) {
        // The listener is described by object, type name and method name rather than by a pointer
        // to the component, so a renamed method needs its string changed as well.
        b->onClick.addListener(
            {Handle<GameObject>(&owner.gameObject()), std::string(owner.type().name()), method, {}});
    }
}

void missionButtonStart(Component& panel) {
    if (OrvSoundManager* sound = OrvSoundManager::Instance()) {
        sound->PlayBtnClickSound();
    }
    // Neither leaveMission nor replayMission touches the time scale, so a panel that stopped the
    // game depends on this call.
    panel.engine().time().setTimeScale(1.0f);
}

void leaveMission(Component& panel, const Handle<GameObject>& loadingPanel, std::string_view scene) {
    if (GameObject* loading = loadingPanel.get()) {
        loading->setActive(true);
    }
    panel.engine().loadScene(scene);
}

void replayMission(Component& panel, const Handle<GameObject>& loadingPanel) {
    if (GameObject* loading = loadingPanel.get()) {
        loading->setActive(true);
    }
    // Uses the active scene's index, so no caller has to know which mission is running.
    panel.engine().loadScene(panel.engine().activeSceneIndex());
}

}  // namespace fl::panel
