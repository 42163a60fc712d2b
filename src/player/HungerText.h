#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// The hunger number, shown as "Hunger : " and the points.
// The text on the same object is rewritten only when the value changes.
class HungerText : public Component {
  public:
    static constexpr const char* kTypeName = "HungerText";
    static void describe(TypeBuilder<HungerText>& t);

    float hungerGui = 0.0f;
    Color textColor{1.0f, 1.0f, 1.0f, 1.0f};

    void onStarted() override;
    void update() override;

    // What the text reads for `value`.
    std::string textFor(float value) const;

  private:
    float shown_ = 0.0f;
    bool everShown_ = false;
};

}  // namespace fl
