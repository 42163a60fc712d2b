#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "player/VitalText.h"

namespace fl {

// The hunger number, shown as "Hunger : " and the points.
class HungerText : public VitalText {
  public:
    static constexpr const char* kTypeName = "HungerText";
    static void describe(TypeBuilder<HungerText>& t);

    void update() override;
    void display(float value) override { hungerGui = value; }

    std::string textFor(float value) const override;

  private:
    float hungerGui = 0.0f;
};

}  // namespace fl
