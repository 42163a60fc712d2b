#pragma once

#include <string>

#include "ads/AdNetwork.h"
#include "ads/OrvAdRecords.h"
#include "core/AdvertService.h"
#include "core/CrossPromotionService.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/scene/TypeInfo.h"
#include "platform/services/NotificationList.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class GameObject;

// The one scene-surviving component through which the game shows adverts. It takes the ads document at
// start, then looks each placement up and tries the networks listed for it in order until one has an
// advert ready. The ADMOB and UNITY networks are the objects `admobNetwork` and `unityNetwork` carry (any
// AdNetwork; the game ships the house network in both); ORVADS is the maker's own cross-promotion
// interstitial. A rewarded video calls its caller back only once it was watched to the end.
class OrvAdsManager : public Component, public AdvertService {
  public:
    static constexpr const char* kTypeName = "OrvAdsManager";
    static constexpr const char* kClassName = "OrvAdsManager";
    static constexpr const char* kNoRewardedVideo = "Rewarded video not available, Try again later.";
    static void describe(TypeBuilder<OrvAdsManager>& t);

    static OrvAdsManager* Instance();

    // Filled by the configuration document.
    bool _OrvLogs = true;
    bool _AllEnabled = false;
    bool _TestMode = false;
    OrvAdType _orvAdType;
    OrvAdNetworkIDS _orvAdNetworkIDS;

    bool isFromAwake = false;
    RewardedCallback tmpOnRewardedComplete;
    std::string UnityAdRewardPlacement = "rewardedVideo";
    std::string UnityAdVideoPlacement = "video";
    std::string UnityAdBannerPlacement = "Banner";
    AdNetworkName _currentBannerNetwork = AdNetworkName::NONE;

    void onCreated() override;
    void onEnabled() override;
    void onStarted() override;
    void onDisabled() override;
    void onDestroyed() override;

    bool ShouldProceedForAds();
    void ShowInterstitial(PlaceholderName placeholderName) override;
    void ShowRewardedVideo(PlaceholderName placeholderName, RewardedCallback rewardedcallback) override;
    void showBanner() override;
    void hideBanner() override;
    void destroyBanner();
    bool frameworkLogsOn() const override { return _OrvLogs; }

    // Runs the configuration request, blocking for at most its 10-second time-out.
    HttpResponse GetAdsJson(HttpRequest www);
    void ReadJsonAdsDataFromFile();
    void IntializeAdnetworks();

  private:
    AdNetwork* network(AdNetworkName name) const;
    void initialiseAdmob();
    void initialiseAdmobBanner();
    void RequestAdmobInterstitial();
    void RequestAdmobRewardedVideo();
    void initialiseUnity();
    void initialiseUnityBanner(AdNetwork& unity);
    void onAdmobEvent(const AdEvent& event);
    void onUnityEvent(const AdEvent& event);
    void reward();

    // Each a placement's network in turn; true when it showed an advert (or, for a rewarded video, when the
    // request must stop there).
    bool tryInterstitial(AdNetworkName name);
    bool ShowOrvAdsInterstitial();
    enum class RewardedTry { Shown, PassOn, Stop };
    RewardedTry tryRewarded(AdNetworkName name);

    void RequestInterstitialCR(AdNetworkName name);
    void RequestRewardedCR(AdNetworkName name);
    Routine reloadInterstitial(AdNetworkName name);
    Routine reloadRewarded(AdNetworkName name);
    Routine showUnityBannerWhenReady();
    void cancelBannerRoutine();

    std::string admobUnit(const std::string& id, const std::string& testId) const;

    Handle<GameObject> admobNetwork;
    Handle<GameObject> unityNetwork;
    // The ADMOB network's ad units, empty until made.
    std::string bannerView;
    std::string AM_Interstitial;
    std::string AM_rewardedAd;
    void subscribeToHouseInterstitial();
    void unsubscribeFromHouseInterstitial();

    RoutineHandle bannerRoutine_;
    NotificationList<>::Token subscription_ = 0;
    // The house interstitial's loaded notification (its opening and closing need no handling here).
    CrossPromotionService::AdEvent::Token houseLoaded_ = 0;
};

}  // namespace fl
