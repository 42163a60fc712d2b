#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// Coin balance labels: both show the saved coin total, refreshed every frame.
class ShowScore : public Component {
  public:
    static constexpr const char* kTypeName = "ShowScore";
    static void describe(TypeBuilder<ShowScore>& t) {
        t.field("MenuScore", &ShowScore::MenuScore).field("GunScore", &ShowScore::GunScore);
    }

    void update() override;

  private:
    Handle<Text> MenuScore, GunScore;
};

}  // namespace fl
