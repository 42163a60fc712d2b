#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/UiTree.h"

namespace fl {

class Button;

// Which button a press at a screen point reaches: the topmost element under the point that catches
// presses (a button, or an image that catches the pointer) decides. If it is, or lies inside, a button
// that is enabled and interactable, that button; otherwise none, so a panel or a disabled button in
// front shields what is behind it.
class UiHitTest {
  public:
    static Button* buttonAt(const std::vector<UiElement>& elements, const Vector2& point);
};

}  // namespace fl
