#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/UiTree.h"

namespace fl {

class Button;
class ScrollView;
class Slider;
class Toggle;

// What a press at a screen point reaches: at most one control that can take it, and the scroll view
// it lies in, if any (which may take the press as a drag instead).
struct UiHit {
    Button* button = nullptr;
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
    ScrollView* scrollView = nullptr;
    float scale = 1.0f;  // of the tree pressed

    bool takesPress() const {
        return button != nullptr || slider != nullptr || toggle != nullptr || scrollView != nullptr;
    }
};

// The topmost element under the point that catches presses (a control, or an image that catches the
// pointer) decides; parts of a scroll view's content outside the view are not under any point. The
// nearest control at or above it (button, slider or toggle) takes the press if it is enabled and
// interactable; a panel or a disabled control in front shields what is behind it. A scroll view at or
// above it takes drags.
class UiHitTest {
  public:
    static UiHit at(const std::vector<UiElement>& elements, const Vector2& point);
    static Button* buttonAt(const std::vector<UiElement>& elements, const Vector2& point) {
        return at(elements, point).button;
    }
};

}  // namespace fl
