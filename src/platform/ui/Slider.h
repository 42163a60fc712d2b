#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/scene/Event.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// A horizontal slider running from minValue at its left edge to maxValue at its right. A press on it
// jumps the value to the pointer and a drag carries it along. Code sets the value through setValue,
// which keeps it in range; onValueChanged listeners hear the new value (a float) whenever it changes.
// The object's Image, if any, is the track; otherwise a dark bar is drawn.
class Slider : public Component {
  public:
    static constexpr const char* kTypeName = "Slider";
    static void describe(TypeBuilder<Slider>& t) {
        t.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("value", &Slider::value)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("interactable", &Slider::interactable)
            .field("onValueChanged", &Slider::onValueChanged)
            .field("fillColor", &Slider::fillColor)
            .field("handleColor", &Slider::handleColor)
            .method("SetValue", &Slider::setValue)
            .method("SetValueWithoutNotify", &Slider::setValueWithoutNotify);
    }

    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Event onValueChanged;
    Color fillColor{0.95f, 0.55f, 0.12f, 1.0f};
    Color handleColor;

    // A value from scene data outside the range is brought into it, without telling anyone.
    void onCreated() override { setValueWithoutNotify(value); }

    // Kept in range and, with wholeNumbers, rounded; a value that is not a number is ignored. The
    // listeners hear of it only when the value really changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // Where the value lies from minValue (0) to maxValue (1).
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // Whether a press can move it: shown, enabled and interactable.
    bool takesInput() const { return interactable && isActiveAndEnabled(); }
    // A pointer at screen x over the slider's track rectangle sets the value (when it takes input).
    void dragTo(const Rect& track, float x);

  private:
    float fitted(float v) const;
};

}  // namespace fl
