#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "core/AdvertService.h"

namespace fl::test {

// An ads manager that shows every video it is asked for and lets the test say how it ended, as often as
// it says.
class VideoAds final : public AdvertService {
  public:
    void ShowInterstitial(PlaceholderName) override {}
    void ShowRewardedVideo(PlaceholderName placement, RewardedCallback callback) override {
        asked.push_back(placement);
        pending = std::move(callback);
    }
    void showBanner() override {}
    void hideBanner() override {}
    bool frameworkLogsOn() const override { return false; }
    void finish(std::string_view result) {
        if (pending) {
            pending(result, "Orv_rewardedReceiveReward");
        }
    }
    std::vector<PlaceholderName> asked;
    RewardedCallback pending;
};

}  // namespace fl::test
