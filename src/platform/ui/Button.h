#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// A pressable interface button; its click listeners are bound by name in the scene file.
class Button : public Component {
  public:
    static constexpr const char* kTypeName = "Button";
    static void describe(TypeBuilder<Button>& t) {
        t.field("onClick", &Button::onClick)
            .field("interactable", &Button::interactable)
            .method("Press", &Button::press);
    }

    Event onClick;
    bool interactable = true;

    // What a tap does: nothing on a hidden (inactive or scaled to nothing) or disabled button.
    bool press();
};

}  // namespace fl
