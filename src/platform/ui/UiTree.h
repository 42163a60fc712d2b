#pragma once

#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace fl {

class Button;
class GameObject;
class Image;
class Text;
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
};

// Lays out every active interface object of the world for a screen size, in drawing order: trees by
// their ScreenLayout order (then scene order), each parent before its children, children in order.
// Objects without an Image, Text or Button are laid out but not listed.
class UiTree {
  public:
    static std::vector<UiElement> build(const World& world, const Vector2& screen);
};

}  // namespace fl
