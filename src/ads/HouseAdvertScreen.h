#pragma once

#include <functional>
#include <string>

#include "ads/AdNetwork.h"
#include "core/OrvAdTypes.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/FullScreenCover.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The house network's drawn adverts: a full-screen advert over everything and a banner strip. An
// interstitial can be closed once its countdown has run; a rewarded advert can be skipped at any time but
// counts as watched only when it has played to the end. Both count down in real time, so a paused game
// (time scale 0) does not stop them. While the full-screen advert is up it covers the game beneath: the
// pointer is free and shown and the on-screen controls are away.
class HouseAdvertScreen : public Component {
  public:
    static constexpr const char* kTypeName = "HouseAdvertScreen";
    static void describe(TypeBuilder<HouseAdvertScreen>& t);

    struct Watcher {
        std::function<void()> watched;             // a rewarded advert played to its end
        std::function<void(bool watched)> closed;  // the player closed it
    };

    void onCreated() override;
    void onDestroyed() override;
    void update() override;
    void lateUpdate() override;

    // False (nothing changes) while another full-screen advert is up.
    bool present(AdFormat format, Watcher watcher);
    bool presenting() const { return cover_.covering(); }
    // Whether the close button is up now.
    bool closable() const;
    void OnCloseClick();

    void showBanner(BannerPosition position);
    void hideBanner();
    bool bannerShown() const;

  private:
    void refresh();
    void finish();
    double elapsed() const;
    double length() const;

    Handle<GameObject> _fullScreen;
    Handle<Text> _headline;
    Handle<Text> _countdown;
    Handle<Image> _progress;
    Handle<GameObject> _closeButton;
    Handle<Text> _closeLabel;
    Handle<GameObject> _banner;
    Handle<RectLayout> _bannerLayout;
    std::string interstitialHeadline = "ADVERT";
    std::string rewardedHeadline = "WATCH TO THE END FOR YOUR REWARD";
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 15.0f;

    AdFormat format_ = AdFormat::Interstitial;
    double startedAt_ = 0.0;
    bool watched_ = false;
    Watcher watcher_;
    FullScreenCover cover_;
};

}  // namespace fl
