#include "shop/ShopWidgets.h"

#include "platform/world/GameObject.h"

namespace fl::shopui {

void setActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) {
        o->setActive(active);
    }
}

bool shown(const Handle<GameObject>& object) {
    const GameObject* o = object.get();
    return o != nullptr && o->activeInHierarchy();
}

void setText(const Handle<Text>& text, const std::string& words) {
    if (Text* label = text.get()) {
        label->text = words;
    }
}

void setInteractable(const Handle<Button>& button, bool on) {
    if (Button* b = button.get()) {
        b->interactable = on;
    }
}

}  // namespace fl::shopui
