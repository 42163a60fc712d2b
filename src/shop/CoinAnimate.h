#pragma once

#include <optional>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// On a reward panel: each label of `texts` holds the amount won; when the panel is shown the amount
// counts up from nothing into place, the last label ticking as it climbs.
class CoinAnimate : public Component {
  public:
    static constexpr const char* kTypeName = "CoinAnimate";
    static void describe(TypeBuilder<CoinAnimate>& t);

    static constexpr double kStartDelay = 1.5;    // game seconds
    static constexpr double kClearedPause = 0.8;  // real seconds
    static constexpr double kTickPause = 0.01;    // real seconds
    static constexpr const char* kTickSound = "typewriter-key";

    void onEnabled() override;

    // How much each tick adds for an amount; never less than 1, so every climb ends.
    static int stepFor(int amount);
    // The whole number a label shows; nullopt for any other text.
    static std::optional<int> amountOf(const std::string& text);

  private:
    Routine countUp(Handle<Text> label, bool last);

    std::vector<Handle<Text>> texts;
};

}  // namespace fl
