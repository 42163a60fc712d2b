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

    void update() override;
    void display(float value) override { thirstGui = value; }

    std::string textFor(float value) const override;

  private:
    float thirstGui = 0.0f;
};

}  // namespace fl
