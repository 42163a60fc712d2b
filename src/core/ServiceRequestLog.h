#pragma once

#include <string_view>

#include "core/AdvertService.h"
#include "core/AnalyticsService.h"
#include "core/CrossPromotionService.h"
#include "core/PopupService.h"
#include "core/SoundService.h"

namespace fl {

// The headless stand-in for every service the running scenes don't have: each request is logged, so a
// run shows what would have happened. A rewarded video is never watched here, so its callback is never
// called.
class ServiceRequestLog final : public SoundService,
                                public AdvertService,
                                public AnalyticsService,
                                public CrossPromotionService,
                                public PopupService {
  public:
    static ServiceRequestLog& instance();

    void PlaySound(std::string_view fileName) override;
    void PlayBtnClickSound() override;
    void PlayBGMusic(std::string_view fileName) override;
    void StopBgMusic() override;

    void ShowInterstitial(PlaceholderName placeholderName) override;
    void ShowRewardedVideo(PlaceholderName placeholderName, RewardedCallback rewardedcallback) override;
    void showBanner() override;
    void hideBanner() override;
    // Without an ads manager the framework writes no debug lines.
    bool frameworkLogsOn() const override { return false; }

    using AnalyticsService::LogEvent;
    void LogEvent(std::string_view text) override;

    void ShowIcons(ScreeName screen) override;
    void HideIcons() override;
    // Nothing is downloaded here, so no interstitial is ever loaded.
    bool isInterstitialLoaded() const override { return false; }
    void showInterstitial() override;

    void SetMessageText(std::string_view type, std::string_view message) override;

  private:
    ServiceRequestLog() = default;
    static void record(std::string_view service, std::string_view request);
};

}  // namespace fl
