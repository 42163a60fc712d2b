#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/OrvAdTypes.h"

namespace fl {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdResult { Finished, Skipped, Failed };

// What a network tells the ads manager about one of its ad units. Events come on the main loop, in
// this order for a full-screen advert: Opening; then EarnedReward (a rewarded advert watched to the end);
// then Finished with the result; then Closed.
struct AdEvent {
    enum class Kind { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Finished, Closed };
    Kind kind = Kind::Loaded;
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    std::string message;  // why a load or show failed
    AdResult result = AdResult::Finished;
    double amount = 0.0;     // of a reward
    std::string rewardType;  // of a reward
};
using AdEventHandler = std::function<void(const AdEvent&)>;

// An advert network as the ads manager drives it: ad units named by the caller (an identifier or a
// placement), loaded in the background, shown when loaded, one banner at a time. A shown unit is no
// longer loaded; the manager loads it again.
class AdNetwork {
  public:
    virtual void initialize(std::string_view appId, bool testMode, AdEventHandler handler) = 0;
    virtual bool initialized() const = 0;
    // Starts loading; a Loaded or FailedToLoad event follows later.
    virtual void load(AdFormat format, std::string_view unit) = 0;
    virtual bool isLoaded(std::string_view unit) const = 0;
    // Shows a loaded full-screen unit; false (and nothing shown) when it is not loaded.
    virtual bool show(std::string_view unit) = 0;
    // Shows the banner unit at `position` as soon as it is loaded.
    virtual void showBanner(std::string_view unit, BannerPosition position) = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;

  protected:
    ~AdNetwork() = default;
};

}  // namespace fl
