#include "platform/ui/UiHitTest.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace fl {

Button* UiHitTest::buttonAt(const std::vector<UiElement>& elements, const Vector2& point) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const bool catches = it->button != nullptr || (it->image != nullptr && it->image->catchesPointer);
        if (!catches || !it->rect.contains(point.x, point.y)) {
            continue;
        }
        Button* button = it->button != nullptr ? it->button : it->object->getComponentInParent<Button>();
        if (button == nullptr || !button->enabled() || !button->interactable) {
            return nullptr;
        }
        return button;
    }
    return nullptr;
}

}  // namespace fl
