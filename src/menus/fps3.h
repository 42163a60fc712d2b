#pragma once

#include <string>

#include "platform/math/Rect.h"
#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/world/Component.h"

namespace fl {

// Frame-rate label drawn by the immediate-mode interface.
class fps3 : public Component {
  public:
    static constexpr const char* kTypeName = "fps3";
    static void describe(TypeBuilder<fps3>& t) {
        t.field("label", &fps3::label)
            .field("count", &fps3::count)
            .field("recc", &fps3::recc)
            .field("gui1", &fps3::gui1);
    }

    std::string label;
    float count = 0.0f;
    Rect recc{5.0f, 40.0f, 100.0f, 25.0f};
    std::string gui1;

    void onStarted() override;
    void onGui() override;

    // "FPS :" and the rate rounded to the nearest whole number, halves to even.
    static std::string formatRate(float framesPerSecond);

  private:
    Routine measure();
};

}  // namespace fl
