#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// The thirst number, shown as "Thirst : " and the points.
// The text on the same object is rewritten only when the value changes.
class ThirstText : public Component {
  public:
    static constexpr const char* kTypeName = "ThirstText";
    static void describe(TypeBuilder<ThirstText>& t);

    float thirstGui = 0.0f;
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
