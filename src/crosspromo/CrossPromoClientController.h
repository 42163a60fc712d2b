#pragma once

#include <string>
#include <vector>

#include "core/CrossPromotionService.h"
#include "crosspromo/AppDetails.h"
#include "crosspromo/CrossPromoModel.h"
#include "platform/scene/TypeInfo.h"
#include "platform/services/NotificationList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The promotion icon the menus and the mission screens show or hide: once icons have loaded it shows the
// next promoted game every few seconds of real time (a paused game does not stop it), placed per screen as
// `_crossPromoModel` says, and opens that game's store page when pressed. Hiding shrinks the panel to
// nothing and leaves the rotation running; the close button keeps it away until asked back. It answers the
// game's cross-promotion requests, passing those for the full-screen advert to CrossPromoInterstitial.
class CrossPromoClientController : public Component, public CrossPromotionService {
  public:
    static constexpr const char* kTypeName = "CrossPromoClientController";
    static constexpr const char* kClassName = "CrossPromoClientController";
    static constexpr double kRotationSeconds = 5.0;
    static constexpr double kIconAnimSeconds = 0.5;
    static void describe(TypeBuilder<CrossPromoClientController>& t);

    static CrossPromoClientController* Instance();

    void onCreated() override;
    void onStarted() override;
    void update() override;
    void onDestroyed() override;

    void ShowIcons(ScreeName screen) override;
    void HideIcons() override;
    bool isInterstitialLoaded() const override;
    void showInterstitial() override;

    void OnClick();
    void HideBtnClick();
    void ShowIconsAfterHiddenInterval();

    int currentIndex = 0;
    std::string currentURL;
    std::string currentPackage;
    bool HideFlag = false;

  private:
    void onCrossPromoIconLoaded(const std::vector<AppDetails>& apps);
    Routine rotate();
    void showEntry();
    void setPanelScale(float scale);
    void setImagesEnabled(bool enabled);

    std::vector<CrossPromoModel> _crossPromoModel;
    Handle<Button> _crossPromoBtn;
    Handle<Image> _Bagde;
    Handle<GameObject> _CrossPromoPannel;
    Handle<GameObject> _hideButton;

    std::vector<AppDetails> apps_;
    RoutineHandle rotation_;
    double iconAnimStartedAt_ = -1.0;
    NotificationList<const std::vector<AppDetails>&>::Token subscription_ = 0;
};

}  // namespace fl
