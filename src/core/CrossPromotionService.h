#pragma once

#include <string>
#include <string_view>

#include "platform/services/NotificationList.h"

namespace fl {

// The screens that place the cross-promotion icon.
enum class ScreeName { MainMenu = 0, Loading = 1, GamePlay = 2, ItemSelection = 3 };

std::string_view screeNameText(ScreeName screen);

// What the game asks of cross promotion: the icon shown for a screen, or hidden.
class CrossPromotionService {
  public:
    virtual void ShowIcons(ScreeName screen) = 0;
    virtual void HideIcons() = 0;
    // The maker's own interstitial, which the ads manager can show as one more network.
    virtual bool isInterstitialLoaded() const = 0;
    virtual void showInterstitial() = 0;

    // The maker's interstitial says when it has loaded, opened and closed, with the advert's kind
    // ("Interstitial" when loaded, "video" when opened or closed).
    using AdEvent = NotificationList<const std::string&>;
    static AdEvent onAdLoaded;
    static AdEvent onAdOpening;
    static AdEvent onAdClosed;

    // The registered cross-promotion controller (ServiceSlot<CrossPromotionService>), else the headless
    // recorder.
    static CrossPromotionService& get();

  protected:
    ~CrossPromotionService() = default;
};

}  // namespace fl
