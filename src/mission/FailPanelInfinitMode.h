#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// The endless run's result panel: this run's kills and captured flags beside the best ones stored, and the
// new bests written when they are beaten.
class FailPanelInfinitMode : public Component {
  public:
    static constexpr const char* kTypeName = "FailPanelInfinitMode";
    static void describe(TypeBuilder<FailPanelInfinitMode>& t);

    void onStarted() override;

  private:
    Handle<Text> previousEnemyKillsText, currentEnemyKillsText, previousFlagsCapturedText,
        currentFlagsCapturedText;
    int previousEnemyKills = 0;
    int currentEnemyKills = 0;
    int previousFlagCaptured = 0;
    int currentFlagCaptured = 0;

    void readCurrent();
    void showTexts(int storedKills, int storedFlags);
};

}  // namespace fl
