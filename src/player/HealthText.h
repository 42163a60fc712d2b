#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "player/VitalText.h"

namespace fl {

// The health number: the player's hit points, or "0" below zero unless negative values are shown.
class HealthText : public VitalText {
  public:
    static constexpr const char* kTypeName = "HealthText";
    static void describe(TypeBuilder<HealthText>& t);

    float healthGui = 0.0f;
    bool showNegativeHP = false;

    void update() override;

    std::string textFor(float value) const override;
};

}  // namespace fl
