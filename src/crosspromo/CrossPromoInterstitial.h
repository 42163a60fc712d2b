#pragma once

#include <string>
#include <vector>

#include "crosspromo/AppDetails.h"
#include "platform/scene/TypeInfo.h"
#include "platform/services/NotificationList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The maker's own full-screen advert: one promoted game's picture with an install button that opens its
// store page and a close button. Each show moves on to the next game; after twice as many closes and
// installs as there are games it stops offering itself until a new list loads. While it is up the pointer
// is free, and the back key closes it. It tells the ads manager when it loads, opens and closes
// (CrossPromotionService's events).
class CrossPromoInterstitial : public Component {
  public:
    static constexpr const char* kTypeName = "CrossPromoInterstitial";
    static constexpr const char* kClassName = "CrossPromoInterstitial";
    static void describe(TypeBuilder<CrossPromoInterstitial>& t);

    static CrossPromoInterstitial* Instance();

    void onCreated() override;
    void onStarted() override;
    void update() override;
    void lateUpdate() override;
    void onDestroyed() override;

    void showInterstitial();
    void hideInterstitial();
    bool isLoaded() const { return _isLoaded; }
    bool shown() const;
    // The install button.
    void OnClick();

    int currentIndex = 0;
    std::string currentURL;
    std::string currentPackage;
    int imprCount = 0;
    int maxCount = 0;

  private:
    void onInterstitialLoaded(const std::vector<AppDetails>& apps);
    void close();
    void advance();
    void showEntry();

    Handle<GameObject> _interstitialPanel;
    Handle<Button> _installButton;
    Handle<Image> _adImage;
    std::vector<AppDetails> _crossPromoAppsData;
    bool _isLoaded = false;

    bool cursorWasLocked_ = false;
    bool cursorWasVisible_ = true;
    NotificationList<const std::vector<AppDetails>&>::Token subscription_ = 0;
};

}  // namespace fl
