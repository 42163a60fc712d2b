#pragma once

#include "platform/math/Color.h"
#include "platform/scene/Event.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// An on/off switch that a tap flips. onValueChanged listeners hear the new state (a bool) whenever it
// changes. The object's Image, if any, is the box; otherwise a dark box is drawn, with a mark of
// `checkColor` in it while on.
class Toggle : public Component {
  public:
    static constexpr const char* kTypeName = "Toggle";
    static void describe(TypeBuilder<Toggle>& t) {
        t.field("isOn", &Toggle::isOn)
            .field("interactable", &Toggle::interactable)
            .field("onValueChanged", &Toggle::onValueChanged)
            .field("checkColor", &Toggle::checkColor)
            .method("SetIsOn", &Toggle::setIsOn)
            .method("SetIsOnWithoutNotify", &Toggle::setIsOnWithoutNotify)
            .method("Flip", &Toggle::tap);
    }

    bool isOn = false;
    bool interactable = true;
    Event onValueChanged;
    Color checkColor{0.95f, 0.55f, 0.12f, 1.0f};

    // The listeners hear of it only when the state really changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn = on; }
    bool takesInput() const { return interactable && isActiveAndEnabled(); }
    // What a tap does: flips it, or nothing on a hidden or disabled toggle.
    bool tap();
};

}  // namespace fl
