/*
 * Copies a value into the Text on the same object and formats it only when it differs from the
 * last one written. A value counts as shown only once a Text took it, so without a Text the next
 * call tries again.
 */
#include "player/VitalText.h"

#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"

namespace fl {

void VitalText::onCreated() {
    if (Text* text = gameObject().getComponent<Text>()) {
        textColor = text->color;
    }
}

void VitalText::show(float value) {
    if (everShown_ && shown_ == value) {
        return;
    }
    if (Text* text = gameObject().getComponent<Text>()) {
        text->text = textFor(value);
        shown_ = value;
        everShown_ = true;
    }
}

}  // namespace fl
