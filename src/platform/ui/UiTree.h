#pragma once

#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace fl {

class Button;
class GameObject;
class Image;
class ScrollView;
class Slider;
class Text;
class Toggle;
class World;

// One shown interface object of this frame with its screen rectangle. The pointers are only good until
// the world next changes.
struct UiElement {
    GameObject* object = nullptr;
    Rect rect;
    float scale = 1.0f;  // reference pixels to screen pixels for its tree
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
    ScrollView* scrollView = nullptr;
    // Inside a scroll view the object is drawn and pressable only within `clip`.
    bool clipped = false;
    Rect clip;
    // A scroll view's content as its layout puts it, before scrolling.
    Rect scrollContent;

    bool shownAt(const Vector2& point) const {
        return rect.contains(point.x, point.y) && (!clipped || clip.contains(point.x, point.y));
    }
};

// Lays out every active interface object of the world for a screen size, in drawing order: trees by
// their ScreenLayout order (then scene order), each parent before its children, children in order.
// A scroll view's content is moved by its scroll and everything under the view is clipped to it.
// Objects without an Image, Text or control are laid out but not listed. An object's scale (x and y)
// grows its rectangle and everything under it about its pivot; scaled to 0 it is not there at all.
class UiTree {
  public:
    static std::vector<UiElement> build(const World& world, const Vector2& screen);
};

}  // namespace fl
