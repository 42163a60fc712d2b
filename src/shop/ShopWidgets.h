#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/PlaceholderName.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// What the shop's panels do to the objects they refer to; a reference to nothing is skipped.
namespace shopui {

void setActive(const Handle<GameObject>& object, bool active);
// The object's own active flag is set and all its parents are active.
bool shown(const Handle<GameObject>& object);
void setText(const Handle<Text>& text, const std::string& words);
void setInteractable(const Handle<Button>& button, bool on);
// The shared popup's message ("Success", "Failed"); logged as a request where the menu has no popup.
void showPopup(std::string_view type, std::string_view message);
// Asks the ads manager for a rewarded video at `placement`; `watched` runs once, only for a video watched
// to its end. Without an ads manager the player is told no video can be shown.
void rewardedVideo(PlaceholderName placement, std::function<void()> watched);

}  // namespace shopui
}  // namespace fl
