#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/time/DeviceClock.h"
#include "platform/world/Component.h"
#include "shop/Reward.h"

namespace fl {

// The daily rewards' logic and clock: one prize per day-long interval, day 1 to the last configured day
// and round again; two whole days or more without a claim start the cycle over at day 1. The clock is
// read from the device once and then runs on with the frames the window hands it.
class DailyRewards : public Component {
  public:
    static constexpr const char* kTypeName = "DailyRewards";
    static void describe(TypeBuilder<DailyRewards>& t);

    static constexpr const char* kTwiceError = "Error! The player is trying to claim the same reward twice.";
    static constexpr const char* kCoinsKey = "Cash";

    using ClaimListener = std::function<void(int day)>;
    using InitializeListener = std::function<void(bool error, const std::string& message)>;

    void onCreated() override;
    void onStarted() override;
    void onDestroyed() override;

    // The configured prizes, day 1 first. A prize that could not be granted soundly is logged here and
    // grants nothing when its day is claimed.
    void setRewards(std::vector<Reward> list);
    void ClaimPrize();
    void CheckRewards();
    // The prize of a day (1-based); nullptr outside the list.
    const Reward* GetReward(int day) const;
    // Ticks until the next prize can be claimed; zero or less once it can.
    std::int64_t GetTimeDifference() const;
    void Reset();
    void TickTime(float realSeconds);
    // The developer's shift of the clock.
    void addDebugHours(int hours);

    void subscribeClaim(ClaimListener listener) { onClaimPrize_.push_back(std::move(listener)); }
    void subscribeInitialize(InitializeListener listener) { onInitialize_.push_back(std::move(listener)); }

    int availableReward() const { return availableReward_; }
    int lastReward() const { return lastReward_; }
    int rewardDay() const { return BexoRewardDay; }
    int rewardCount() const { return static_cast<int>(rewards.size()); }
    const LocalDateTime& now() const { return now_; }
    bool initialized() const { return isInitialized; }

  private:
    LocalDateTime shiftedNow() const { return now_.plusTicks(debugTicks()); }
    std::int64_t debugTicks() const { return debugHours_ * LocalDateTime::kTicksPerHour; }
    int savedLastReward() const;
    // The saved claim time; nullopt when there is none or it cannot be read (then logged).
    std::optional<LocalDateTime> savedClaimTime() const;
    void grant(int day);
    bool grantable(const Reward& prize) const;

    bool isSingleton = false;
    bool isErrorConnect = false;
    std::string errorMessage;
    bool keepOpen = false;
    std::vector<Reward> rewards;

    LocalDateTime now_;
    bool isInitialized = false;
    LocalDateTime lastRewardTime = LocalDateTime::minimum();
    int availableReward_ = 0;
    int lastReward_ = 0;
    int BexoRewardDay = 0;
    std::int64_t debugHours_ = 0;
    bool registered_ = false;
    std::vector<ClaimListener> onClaimPrize_;
    std::vector<InitializeListener> onInitialize_;
};

}  // namespace fl
