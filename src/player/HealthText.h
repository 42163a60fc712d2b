#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// The health number: the player's hit points, or "0" below zero unless negative values are shown.
// The text on the same object is rewritten only when the value changes.
class HealthText : public Component {
  public:
    static constexpr const char* kTypeName = "HealthText";
    static void describe(TypeBuilder<HealthText>& t);

    float healthGui = 0.0f;
    Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool showNegativeHP = false;

    void onStarted() override;
    void update() override;

    // What the text reads for `value`.
    std::string textFor(float value) const;

  private:
    float shown_ = 0.0f;
    bool everShown_ = false;
};

}  // namespace fl
