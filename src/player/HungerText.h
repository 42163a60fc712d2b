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

    float hungerGui = 0.0f;

    void update() override;

    std::string textFor(float value) const override;
};

}  // namespace fl
