#pragma once

#include <functional>
#include <string_view>

#include "core/PlaceholderName.h"

namespace fl {

// Called when a rewarded video was watched through, with the result ("incentivized_result_complete")
// and the reward's type. Never called for a video that was skipped, failed or not shown.
using RewardedCallback = std::function<void(std::string_view result, std::string_view type)>;

// What the game asks of the ads manager: an interstitial or a rewarded video at a placement, and the
// banner shown or hidden.
class AdvertService {
  public:
    virtual void ShowInterstitial(PlaceholderName placeholderName) = 0;
    virtual void ShowRewardedVideo(PlaceholderName placeholderName, RewardedCallback rewardedcallback) = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    // Whether the framework's debug log is switched on (the configuration's log switch).
    virtual bool frameworkLogsOn() const = 0;

    // The registered ads manager (ServiceSlot<AdvertService>), else the headless recorder.
    static AdvertService& get();

  protected:
    ~AdvertService() = default;
};

}  // namespace fl
