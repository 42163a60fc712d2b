#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "player/VitalText.h"

namespace fl {

// The thirst number, shown as "Thirst : " and the points.
class ThirstText : public VitalText {
  public:
    static constexpr const char* kTypeName = "ThirstText";
    static void describe(TypeBuilder<ThirstText>& t);

    float thirstGui = 0.0f;

    void update() override;

    std::string textFor(float value) const override;
};

}  // namespace fl
