#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/world/Handle.h"

namespace fl {

class Component;
class GameObject;

// What the settings, pause and gameplay panels share: showing a switch, the sensitivity slider and the
// buttons that leave a mission. Every element is optional; a missing one is skipped.
namespace panel {

// Shows or hides an optional object; nothing when it is unset or gone.
void setActive(const Handle<GameObject>& object, bool active);
// Whether an optional object is set and drawn (it and every parent active).
bool isShown(const Handle<GameObject>& object);

void setPicture(const Handle<Image>& image, const std::string& picture);
void setText(const Handle<Text>& text, std::string_view words);
// The switch's picture (`on` or `off`) and, when given, its text.
void showSwitch(const Handle<Image>& icon, bool isOn, const std::string& on, const std::string& off,
                const Handle<Text>& text = {}, std::string_view onWords = {}, std::string_view offWords = {});

// Target assist: absent reads as on, 1 is on.
bool targetAssistOn();
// Flips target assist and returns its new state.
bool flipTargetAssist();

// The slider shows the saved touch smoothing divided by 3, without telling its listeners.
void showSensitivity(const Handle<Slider>& slider);
// Stores slider × 3 and returns it; nothing without a slider.
std::optional<float> storeSensitivity(const Handle<Slider>& slider);
// Hands the smoothing to the look on `look`, by name, so the panel needs no part of the player.
void sendToLook(const Handle<GameObject>& look, float smoothing);

// Calls `method` of `owner` when `button` is pressed.
void bind(const Handle<Button>& button, Component& owner, const char* method);

// What every mission button does first: the click sound and game time running again.
void missionButtonStart(Component& panel);
// Shows the loading panel, if any, then loads the named scene.
void leaveMission(Component& panel, const Handle<GameObject>& loadingPanel, std::string_view scene);
// Loads the scene being played again.
void replayMission(Component& panel, const Handle<GameObject>& loadingPanel);

}  // namespace panel
}  // namespace fl
