#pragma once

#include <string>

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

}  // namespace shopui
}  // namespace fl
