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

    void update() override;
    void display(float value) override { healthGui = value; }

    std::string textFor(float value) const override;

  private:
    float healthGui = 0.0f;
    bool showNegativeHP = false;
};

}  // namespace fl
