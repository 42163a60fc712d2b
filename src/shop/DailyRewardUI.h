#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"
#include "shop/Reward.h"

namespace fl {

enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

// One day's tile of the daily-reward window: the day, its prize, and how it looks and answers as the prize
// can be claimed now, later, or was claimed. Its button is the object's own.
class DailyRewardUI : public Component {
  public:
    static constexpr const char* kTypeName = "DailyRewardUI";
    static void describe(TypeBuilder<DailyRewardUI>& t);

    static constexpr float kUnavailableAlpha = 0.25f;

    void setDay(int dayNumber, const Reward& prize);
    void Initialize();
    void setState(DailyRewardState shown) { state = shown; }
    void Refresh();

    int dayNumber() const { return day; }
    DailyRewardState shownState() const { return state; }

  private:
    void setInteractable(bool on);

    int day = 0;
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
    Handle<Text> textDay, textReward;
    Handle<Image> imageRewardBackground, imageReward;
    std::string Outline, Claimed;
    bool showRewardName = false;
    std::string plainBackground_;
    bool initialized_ = false;
};

}  // namespace fl
