/*
 * Decides which day's prize can be claimed, grants it and saves the claim. CheckRewards derives
 * availableReward_ and lastReward_ from the saved day, the saved claim time and the clock; an
 * availableReward_ of 0 means nothing can be claimed now. ClaimPrize works from that result and
 * ends by running CheckRewards again. The clock is set in onStarted and moved on by TickTime, so
 * the prizes and the listeners have to be in place before onStarted for the first check and its
 * notice to reach them.
 */
#include "shop/DailyRewards.h"

#include <climits>
#include <cmath>
#include <string>

#include "core/AnalyticsService.h"
#include "core/GameConfiguration.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

namespace {

using Config = GameConfiguration;
constexpr std::int64_t kTicksPerDay = 24 * LocalDateTime::kTicksPerHour;

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// At most `limit` characters of saved text for a log line, with control characters shown as '?'.
std::string forLog(const std::string& text, std::size_t limit = 64) {
    std::string out = text.substr(0, limit);
    for (char& c : out) {
        // Where char is signed, bytes of 0x80 and up are negative. Without the cast they would
        // count as control characters, and accented letters would be logged as '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return out;
}

bool printable(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

}  // namespace

void DailyRewards::describe(TypeBuilder<DailyRewards>& t) {
    using D = DailyRewards;
    t.field("isSingleton", &D::isSingleton)
        .field("isErrorConnect", &D::isErrorConnect)
        .field("errorMessage", &D::errorMessage)
        .field("keepOpen", &D::keepOpen)
        .field("rewards", &D::rewards)
        .method("ClaimPrize", &D::ClaimPrize)
        .method("CheckRewards", &D::CheckRewards)
        .method("Reset", &D::Reset);
}

void DailyRewards::onCreated() {
    if (!isSingleton) {
        return;
    }
    if (!SingleInstance<DailyRewards>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    // Remembers that this instance holds the place. A rejected copy never sets it, so its
    // onDestroyed does not release the place of the one that stays.
    registered_ = true;
    gameObject().surviveSceneLoads();
}

void DailyRewards::onDestroyed() {
    if (registered_) {
        SingleInstance<DailyRewards>::release(*this);
    }
}

void DailyRewards::onStarted() {
    // The clock has to be read before CheckRewards, which measures the time since the claim
    // against it and also hands its offset to the parser of the saved time.
    now_ = engine().clock().now();
    isInitialized = true;
    // With a connection error the listeners hear only the message: no prize is checked, and
    // availableReward_ stays 0.
    if (isErrorConnect) {
        for (const auto& listener : onInitialize_) {
            listener(true, errorMessage);
        }
        return;
    }
    // Claim times are saved with the debug shift in them, so the shift has to come back too.
    // Otherwise a claim made under a shift of 24 hours would look a day ahead of the clock after a
    // restart.
    debugHours_ = Config::GetIntegerKeyValue(Config::DebugTimeKey, 0);
    CheckRewards();
    for (const auto& listener : onInitialize_) {
        listener(false, "");
    }
}

void DailyRewards::setRewards(std::vector<Reward> list) {
    rewards = std::move(list);
    if (rewards.empty()) {
        engine().log().warning("DailyRewards: no rewards are configured; none can be claimed");
    }
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        // A prize that cannot be granted stays in the list, so the days after it keep their
        // numbers. The grant method turns it away when its day is claimed.
        if (!grantable(rewards[i])) {
            engine().log().warning("DailyRewards: the reward of day " + std::to_string(i + 1) + " (key \"" +
                                   rewards[i].BexoprefsKey + "\", amount " +
                                   std::to_string(rewards[i].BexoRewardKey) +
                                   ") cannot be granted; claiming it grants nothing");
        }
    }
}

// Coins are only ever added; any other key must be one the daily rewards do not keep their own state in.
bool DailyRewards::grantable(const Reward& prize) const {
    const std::string& key = prize.BexoprefsKey;
    if (key == kCoinsKey) {
        return prize.BexoRewardKey >= 0;
    }
    // The excluded keys hold the day, the time and the debug shift. A prize written into
    // LastRewardKey, for example, would move the player to another day of the cycle.
    return !blank(key) && printable(key) && key != Config::LastRewardKey &&
           key != Config::LastRewardTimeKey && key != Config::DebugTimeKey;
}

int DailyRewards::savedLastReward() const {
    return Config::GetCountValue(Config::LastRewardKey);
}

// Each nullopt from here makes CheckRewards offer day 1, so the cycle goes on only from a time
// that can be read.
std::optional<LocalDateTime> DailyRewards::savedClaimTime() const {
    const PreferenceStore& store = engine().store();
    const std::string& key = Config::LastRewardTimeKey;
    if (!store.hasKey(key)) {
        return std::nullopt;
    }
    if (store.holdsInt(key) || store.holdsFloat(key)) {
        engine().log().warning(
            "DailyRewards: the saved claim time is a number, not a time; the first day's "
            "reward is offered");
        return std::nullopt;
    }
    const std::string text = store.getString(key, "");
    if (blank(text)) {
        return std::nullopt;
    }
    auto moment = parseRoundTripText(text, now_.offsetMinutes);
    if (!moment) {
        engine().log().warning("DailyRewards: the saved claim time \"" + forLog(text) +
                               "\" cannot be read; the first day's reward is offered");
    }
    return moment;
}

void DailyRewards::CheckRewards() {
    // Read from the store on each check, because the branches below may set lastReward_ to 0 in
    // memory while the saved day stays until the next claim.
    lastReward_ = savedLastReward();
    if (rewards.empty()) {
        availableReward_ = 0;
        return;
    }
    const auto claimed = savedClaimTime();
    if (!claimed) {
        availableReward_ = 1;
        return;
    }
    lastRewardTime = *claimed;
    const std::int64_t elapsed = shiftedNow().ticks - lastRewardTime.ticks;
    engine().log().info(" Last claim was " + std::to_string(elapsed / LocalDateTime::kTicksPerHour) +
                        " hours ago.");
    // A claim dated after the clock (a clock turned back) counts by the time between, either way round.
    if (elapsed < 0) {
        engine().log().warning(
            "DailyRewards: the last claim is dated after the device's clock; the time "
            "between counts");
    }
    // Whole days since the moment of the claim count, not calendar dates: 23 hours give 0, 24 to
    // 47 hours give 1, and 48 hours give 2.
    const std::int64_t days = (elapsed < 0 ? -elapsed : elapsed) / kTicksPerDay;
    // Capped before the cast, so a very old claim time cannot overflow the int.
    BexoRewardDay = static_cast<int>(std::min<std::int64_t>(days, INT_MAX));
    // On day 0 nothing can be claimed. On day 1 the cycle goes on, so after day 3 of 7 comes 4,
    // and after day 7 comes 1. From 2 days on it starts over at 1.
    if (days == 0) {
        availableReward_ = 0;
    } else if (days == 1) {
        // A day past the end of the list (the list grew shorter since) ends the cycle as the last day does.
        if (lastReward_ >= rewardCount()) {
            availableReward_ = 1;
            lastReward_ = 0;
        } else {
            availableReward_ = lastReward_ + 1;
            engine().log().info(" Player can claim prize " + std::to_string(availableReward_));
        }
    } else {
        availableReward_ = 1;
        lastReward_ = 0;
        engine().log().info(" Prize reset ");
    }
}

void DailyRewards::ClaimPrize() {
    // With nothing to claim, the state is only checked again. Even if that finds a prize, it takes
    // another call to claim it.
    if (availableReward_ < 1) {
        if (availableReward_ == 0) {
            engine().log().error(kTwiceError);
        }
        CheckRewards();
        return;
    }
    // Held in a local so that the listeners, the saved day and the grant agree on one day, even if
    // a listener causes a new CheckRewards.
    const int day = availableReward_;
    // Listeners run before anything is saved or granted. They must not subscribe others from here,
    // since growing the vector can invalidate this loop's iterators.
    for (const auto& listener : onClaimPrize_) {
        listener(day);
    }
    Config::SetIntegerKeyValue(Config::LastRewardKey, day);
    grant(day);
    AnalyticsService::get().LogEvent("DailyReward_Day_" + std::to_string(day));
    Config::SetStringKeyValue(Config::LastRewardTimeKey, roundTripText(shiftedNow()));
    // Saved beside the shifted time above, because the two belong together: onStarted restores
    // this shift before it compares that time with the clock.
    Config::SetIntegerKeyValue(Config::DebugTimeKey, static_cast<int>(debugHours_));
    // The claim is now less than a day old, so this sets availableReward_ to 0, and a second call
    // runs into the error above.
    CheckRewards();
}

// Coins are added to the balance, capped at INT_MAX. For any other key the amount replaces the
// value stored there, so claiming such a prize again does not add up.
void DailyRewards::grant(int day) {
    const Reward* prize = GetReward(day);
    if (prize == nullptr || !grantable(*prize)) {
        engine().log().warning("DailyRewards: day " + std::to_string(day) + " grants nothing");
        return;
    }
    if (prize->BexoprefsKey == kCoinsKey) {
        const long long coins = static_cast<long long>(Config::getTotalCash()) + prize->BexoRewardKey;
        Config::setTotalCash(static_cast<int>(std::min<long long>(coins, INT_MAX)));
    } else {
        Config::SetIntegerKeyValue(prize->BexoprefsKey, prize->BexoRewardKey);
    }
}

// The pointer leads into the rewards vector and stays valid only until setRewards replaces the
// list.
const Reward* DailyRewards::GetReward(int day) const {
    if (day < 1 || day > rewardCount()) {
        return nullptr;
    }
    return &rewards[static_cast<std::size_t>(day - 1)];
}

// One day minus the time since the claim, with the debug shift counted as time passed. A claim 10
// hours ago leaves 14 hours, and a shift of 14 hours brings that to 0. Until a claim time has been
// read, lastRewardTime is the minimum, which with a present-day clock gives a value far below
// zero.
std::int64_t DailyRewards::GetTimeDifference() const {
    return (lastRewardTime.ticks - now_.ticks) - debugTicks() + kTicksPerDay;
}

void DailyRewards::Reset() {
    engine().store().deleteKey(Config::LastRewardKey);
    debugHours_ = 0;
    lastRewardTime = LocalDateTime::minimum();
}

// Adds to the time read in onStarted, so a change of the device's clock during the run is not
// noticed here.
void DailyRewards::TickTime(float realSeconds) {
    now_ = now_.plusSeconds(realSeconds);
}

// The shift acts on the next CheckRewards or GetTimeDifference. It is written to the store only by
// the next claim.
void DailyRewards::addDebugHours(int hours) {
    debugHours_ += hours;
}

}  // namespace fl
