/*
 * Decides which network shows an advert and keeps the networks stocked. onStarted() asks for the
 * ads document; when its records are filled in, the subscribed callback runs
 * IntializeAdnetworks(), which hands each network its ids and an event handler and starts the
 * first loads. A show request then finds its placement and tries that placement's networks in
 * order. Showing uses a unit up, so a routine loads it again a moment later, and rewards come back
 * through the event handlers to the callback stored by ShowRewardedVideo(). The banner has one
 * network, chosen at initialisation.
 */
#include "ads/OrvAdsManager.h"

#include <charconv>

#include "ads/AdMediationServerController.h"
#include "ads/OrvConstants.h"
#include "core/AnalyticsService.h"
#include "core/CrossPromotionService.h"
#include "core/OrvAllPluginsDonotDestroy.h"
#include "core/OrvLogsManager.h"
#include "core/OrvNativeAlert.h"
#include "core/OrvUtils.h"
#include "core/ServiceSlot.h"
#include "platform/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/services/TextResource.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

namespace {

// The reload delay is waited in real seconds by the reload routines; the banner poll uses
// waitSeconds() instead.
constexpr double kReloadDelaySeconds = 1.0;
constexpr double kBannerPollSeconds = 0.5;
constexpr double kAdsJsonTimeoutSeconds = 10.0;

void log(std::string_view text) {
    OrvLogsManager::DebugLog(OrvAdsManager::kClassName, text);
}

void logError(std::string_view text) {
    OrvLogsManager::DebugLogError(OrvAdsManager::kClassName, text);
}

// Gives the fewest digits that read back as the same number, so 1.0 becomes "1" and 0.1 stays
// "0.1". The longest such text for a double is 24 characters, so the buffer cannot run out.
// std::to_chars writes no terminator, which is why the length comes from the returned pointer.
std::string shortest(double value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

std::string notFound(std::string_view operation, std::string_view what, std::string_view name) {
    return std::string(operation) + "(): " + std::string(what) + " " + std::string(name) +
           " Not Found Write in Json Server File or in Code";
}

// The UNITY network's banner places: the six it knows, top right for anything else.
BannerPosition unityBannerPosition(BannerPosition position) {
    // The test works on the numbers behind the enum: anything below 0 or above BottomRight turns
    // into TopRight. Reordering BannerPosition, or adding a place before BottomRight, changes what
    // is let through.
    const int value = static_cast<int>(position);
    return value >= 0 && value <= static_cast<int>(BannerPosition::BottomRight) ? position
                                                                                : BannerPosition::TopRight;
}

}  // namespace

void OrvAdsManager::describe(TypeBuilder<OrvAdsManager>& t) {
    t.field("_OrvLogs", &OrvAdsManager::_OrvLogs)
        .field("_AllEnabled", &OrvAdsManager::_AllEnabled)
        .field("_TestMode", &OrvAdsManager::_TestMode)
        .field("UnityAdRewardPlacement", &OrvAdsManager::UnityAdRewardPlacement)
        .field("UnityAdVideoPlacement", &OrvAdsManager::UnityAdVideoPlacement)
        .field("UnityAdBannerPlacement", &OrvAdsManager::UnityAdBannerPlacement)
        .field("admobNetwork", &OrvAdsManager::admobNetwork)
        .field("unityNetwork", &OrvAdsManager::unityNetwork)
        .method("showBanner", &OrvAdsManager::showBanner)
        .method("hideBanner", &OrvAdsManager::hideBanner)
        .method("destroyBanner", &OrvAdsManager::destroyBanner);
}

OrvAdsManager* OrvAdsManager::Instance() {
    return SingleInstance<OrvAdsManager>::get();
}

void OrvAdsManager::onCreated() {
    // A second manager destroys its own object and leaves before it offers itself as the advert
    // service. onEnabled() and onStarted() compare Instance() with this for the same reason: a
    // rejected duplicate must neither subscribe nor download.
    if (!SingleInstance<OrvAdsManager>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    ServiceSlot<AdvertService>::provide(*this, *this);
    gameObject().surviveSceneLoads();
    isFromAwake = true;
}

void OrvAdsManager::onEnabled() {
    // A subscription_ of 0 means not subscribed, so being enabled twice does not add a second
    // callback that would initialise the networks twice for each document.
    if (Instance() != this || subscription_ != 0) {
        return;
    }
    subscription_ = AdMediationServerController::onPopulateOrvAdsParmsCallback.subscribe(
        [self = Handle<OrvAdsManager>(this)] {
            if (OrvAdsManager* manager = self.get()) {
                manager->IntializeAdnetworks();
            }
        });
}

void OrvAdsManager::onDisabled() {
    AdMediationServerController::onPopulateOrvAdsParmsCallback.unsubscribe(subscription_);
    // Back to 0 so that the next onEnabled() subscribes again.
    subscription_ = 0;
}

void OrvAdsManager::onStarted() {
    if (Instance() != this) {
        return;
    }
    // Overrides whatever value the scene gave the field.
    _OrvLogs = true;
    AdMediationServerController::Instance().DownloadAdsData(this);
}

// Drops both subscriptions first, then undoes onCreated() in reverse: the service is withdrawn
// before the single instance is released.
void OrvAdsManager::onDestroyed() {
    onDisabled();
    unsubscribeFromHouseInterstitial();
    ServiceSlot<AdvertService>::withdraw(*this);
    SingleInstance<OrvAdsManager>::release(*this);
}

// The request is taken by value, so the timeout is set on a copy and replaces any the caller had
// chosen.
HttpResponse OrvAdsManager::GetAdsJson(HttpRequest www) {
    www.timeoutSeconds = kAdsJsonTimeoutSeconds;
    return HttpClient::get(www);
}

void OrvAdsManager::ReadJsonAdsDataFromFile() {
    const std::optional<std::string> text =
        readTextResource(engine().options().assetsDir / "documents" /
                         (std::string(OrvConstants::FILE_PATH_ADSDATA) + ".json"));
    // Without the file the records keep whatever they held before, and no network is initialised
    // from here.
    if (!text) {
        log("ReadJsonAdsDataFromFile() Ads Json Data Not Found");
        return;
    }
    log("jsonString: " + OrvLogsManager::outsideText(*text));
    AdMediationServerController::Instance().populateOrvAdsParamsFromFile(*text, *this);
}

// The gate for the public show, hide and destroy calls, which do nothing but log while adverts are
// off. IntializeAdnetworks() tests the flag itself and so stays silent.
bool OrvAdsManager::ShouldProceedForAds() {
    if (_AllEnabled) {
        return true;
    }
    log("Ads are disabled From Server");
    return false;
}

// Only ADMOB and UNITY have a holder object; any other name gives an empty handle and so null.
// Null also comes back when the holder is gone or carries no network, so callers must test the
// result. The component is looked up by its AdNetwork interface, which lets a scene put any
// implementation on the holder.
AdNetwork* OrvAdsManager::network(AdNetworkName name) const {
    const Handle<GameObject>& holder = name == AdNetworkName::ADMOB   ? admobNetwork
                                       : name == AdNetworkName::UNITY ? unityNetwork
                                                                      : Handle<GameObject>();
    GameObject* object = holder.get();
    return object != nullptr ? object->getComponent<AdNetwork>() : nullptr;
}

// Callers test the real id for emptiness before coming here, so a unit left out of the document
// stays unused in test mode too, even though a test id exists for it.
std::string OrvAdsManager::admobUnit(const std::string& id, const std::string& testId) const {
    return _TestMode ? testId : id;
}

// Runs again for each new document. Of the two banner set-ups at most one takes the banner,
// because each requires its own network to be first in the list.
void OrvAdsManager::IntializeAdnetworks() {
    if (!_AllEnabled) {
        return;
    }
    initialiseAdmob();
    initialiseUnity();
    subscribeToHouseInterstitial();
}

void OrvAdsManager::subscribeToHouseInterstitial() {
    if (houseLoaded_ != 0) {
        return;  // a second document does not add a second handler
    }
    // The handler only logs and captures nothing, so it needs no handle to this manager.
    houseLoaded_ = CrossPromotionService::onAdLoaded.subscribe(
        [](const std::string& type) { log("_onAdLoaded: " + type); });
}

void OrvAdsManager::unsubscribeFromHouseInterstitial() {
    CrossPromotionService::onAdLoaded.unsubscribe(houseLoaded_);
    houseLoaded_ = 0;
}

void OrvAdsManager::initialiseAdmob() {
    AdNetwork* admob = network(AdNetworkName::ADMOB);
    const FrameworkSettings& settings = OrvAllPluginsDonotDestroy::currentSettings();
    // An empty app id skips initialize() alone; each unit below is still judged by its own id.
    // Where initialize() does run, it comes before the loads so that their events find a handler.
    if (_orvAdNetworkIDS._admobAppID.empty()) {
        log("Admob App Id empty");
    } else if (admob != nullptr) {
        admob->initialize(admobUnit(_orvAdNetworkIDS._admobAppID, settings.admobTestAppID), _TestMode,
                          [self = Handle<OrvAdsManager>(this)](const AdEvent& e) {
                              if (OrvAdsManager* manager = self.get()) {
                                  manager->onAdmobEvent(e);
                              }
                          });
    }
    initialiseAdmobBanner();
    if (_orvAdNetworkIDS._admobInterstitialID.empty()) {
        log("AdmobInterstitial ID Empty");
    } else {
        AM_Interstitial = admobUnit(_orvAdNetworkIDS._admobInterstitialID, settings.admobTestInterstitialID);
        RequestAdmobInterstitial();
    }
    RequestAdmobRewardedVideo();
}

void OrvAdsManager::initialiseAdmobBanner() {
    const OrvBannerMediation& banner = _orvAdType._orvBannerMediation;
    if (!banner._isEnabled) {
        log("Banner Ad Disbale");
        return;
    }
    // Only the first network in the list counts for the banner. With UNITY first and ADMOB second
    // this returns, and there is no falling back to the second as there is for full-screen
    // adverts.
    if (banner._adNetworkName.empty() || banner._adNetworkName.front() != AdNetworkName::ADMOB) {
        log("Admob Banner Ad not at No.1 in list");
        return;
    }
    if (_orvAdNetworkIDS._admobBannerID.empty()) {
        log("AdmobBanner Id empty");
        return;
    }
    // Holds the banner's unit id, not a view object; an empty one means there is no ADMOB banner
    // to show or destroy.
    bannerView = admobUnit(_orvAdNetworkIDS._admobBannerID,
                           OrvAllPluginsDonotDestroy::currentSettings().admobTestBannerID);
    if (AdNetwork* admob = network(AdNetworkName::ADMOB)) {
        admob->load(AdFormat::Banner, bannerView);
    }
    _currentBannerNetwork = AdNetworkName::ADMOB;
}

// Uses the id stored at initialisation, and does nothing until there is one.
void OrvAdsManager::RequestAdmobInterstitial() {
    if (AdNetwork* admob = network(AdNetworkName::ADMOB); admob != nullptr && !AM_Interstitial.empty()) {
        admob->load(AdFormat::Interstitial, AM_Interstitial);
    }
}

void OrvAdsManager::RequestAdmobRewardedVideo() {
    if (_orvAdNetworkIDS._admobRewardedID.empty()) {
        log("Admob Rewarded ID Empty");
        return;
    }
    // Worked out anew on each request, so a reload follows the current records and test mode,
    // unlike the interstitial, which keeps the id from initialisation.
    AM_rewardedAd = admobUnit(_orvAdNetworkIDS._admobRewardedID,
                              OrvAllPluginsDonotDestroy::currentSettings().admobTestRewardedID);
    if (AdNetwork* admob = network(AdNetworkName::ADMOB)) {
        admob->load(AdFormat::Rewarded, AM_rewardedAd);
    }
}

void OrvAdsManager::initialiseUnity() {
    if (_orvAdNetworkIDS._unityAppID.empty()) {
        log("Unity Ads ID Empty");
        return;
    }
    AdNetwork* unity = network(AdNetworkName::UNITY);
    if (unity == nullptr) {
        return;
    }
    unity->initialize(_orvAdNetworkIDS._unityAppID, _TestMode,
                      [self = Handle<OrvAdsManager>(this)](const AdEvent& e) {
                          if (OrvAdsManager* manager = self.get()) {
                              manager->onUnityEvent(e);
                          }
                      });
    // The placement names come from this component's fields; the document supplies only the app
    // id.
    unity->load(AdFormat::Interstitial, UnityAdVideoPlacement);
    unity->load(AdFormat::Rewarded, UnityAdRewardPlacement);
    initialiseUnityBanner(*unity);
}

void OrvAdsManager::initialiseUnityBanner(AdNetwork& unity) {
    const OrvBannerMediation& banner = _orvAdType._orvBannerMediation;
    if (!banner._isEnabled) {
        log("Banner Ad Disbale");
    } else if (!banner._adNetworkName.empty() && banner._adNetworkName.front() == AdNetworkName::UNITY) {
        // As with ADMOB, the banner is only loaded here; nothing is drawn until showBanner() is
        // called.
        unity.load(AdFormat::Banner, UnityAdBannerPlacement);
        _currentBannerNetwork = AdNetworkName::UNITY;
    } else {
        log("Unity Banner Ad not at No.1 in list");
    }
}

void OrvAdsManager::reward() {
    // A video may be shown without a callback, and then the reward goes unannounced.
    if (tmpOnRewardedComplete) {
        // A copy: the callback may ask for the next video, which replaces the stored one.
        const RewardedCallback callback = tmpOnRewardedComplete;
        callback(OrvConstants::kRewardComplete, OrvConstants::kRewardTag);
    }
}

// Interstitial events are only logged, and banner events are dropped. For a rewarded advert
// EarnedReward pays out and Closed asks for the next load, while Finished is passed over because
// the reward has its own event here.
void OrvAdsManager::onAdmobEvent(const AdEvent& e) {
    using Kind = AdEvent::Kind;
    if (e.format == AdFormat::Interstitial) {
        if (e.kind == Kind::Loaded) {
            log("AM_Interstitial_OnAdLoaded ");
        } else if (e.kind == Kind::FailedToLoad) {
            log("AM_Interstitial_OnAdFailedToLoad " + e.message);
        }
        return;
    }
    if (e.format != AdFormat::Rewarded) {
        return;
    }
    switch (e.kind) {
        case Kind::Loaded:
            log("HandleRewardedAdLoaded event received");
            break;
        case Kind::FailedToLoad:
            log("HandleRewardedAdFailedToLoad event received with message: " + e.message);
            break;
        case Kind::Opening:
            log("HandleRewardedAdOpening event received");
            break;
        case Kind::FailedToShow:
            log("HandleRewardedAdFailedToShow event received with message: " + e.message);
            break;
        case Kind::Closed:
            log("HandleRewardedAdClosed event received");
            // tryRewarded() has already asked for a reload when the advert opened, so this is a
            // second request. With HouseAdNetwork and its default times, the first starts loading
            // after 1 second and is ready by about 1.5; one that comes a second after a 15 second
            // advert closes finds the unit loaded and changes nothing.
            RequestRewardedCR(AdNetworkName::ADMOB);
            break;
        case Kind::EarnedReward:
            log("HandleRewardedAdRewarded event received for " + shortest(e.amount) + " " + e.rewardType);
            reward();
            break;
        case Kind::Finished:
            break;
    }
}

// Here the reward hangs on Finished, not on EarnedReward, which falls to the default case.
// HouseAdNetwork sends both for an advert watched to the end, so handling both would pay twice.
void OrvAdsManager::onUnityEvent(const AdEvent& e) {
    using Kind = AdEvent::Kind;
    switch (e.kind) {
        case Kind::Loaded:
            log("Unity ads: OnUnityAdsReady " + e.unit);
            break;
        case Kind::FailedToLoad:
        case Kind::FailedToShow:
            logError("Unity ads: OnUnityAdsDidError " + e.message);
            break;
        case Kind::Finished: {
            // Indexed by the value of AdResult, so the order must match the enum: Skipped is 1 and
            // picks the second word.
            static constexpr const char* kResults[] = {"Finished", "Skipped", "Failed"};
            log("Unity Ads: OnUnityAdsDidFinish() " + e.unit + kResults[static_cast<int>(e.result)]);
            // A skipped advert pays nothing, and neither does a finished interstitial, which
            // arrives here with the result Finished too but under another placement.
            if (e.result == AdResult::Finished && e.unit == UnityAdRewardPlacement) {
                reward();
            }
            break;
        }
        default:
            break;
    }
}

void OrvAdsManager::ShowInterstitial(PlaceholderName placeholderName) {
    if (!ShouldProceedForAds()) {
        return;
    }
    const std::string name(placeholderNameText(placeholderName));
    const PlaceHolder* placement =
        findPlaceHolder(_orvAdType._orvInterstitialMediation._placeHolder, placeholderName);
    if (placement == nullptr) {
        log(notFound("ShowInterstitial", "PlaceholderName", name));
        return;
    }
    log("ShowInterstitial(): PlaceholderName " + name + " Found");
    // Stops at the first network that shows something. With ADMOB then UNITY listed and no ADMOB
    // advert loaded, tryInterstitial() gives false for the first and UNITY gets its turn. If none
    // can show, the call ends without telling the player.
    for (const AdNetworkName network : placement->_adNetworkName) {
        if (tryInterstitial(network)) {
            return;
        }
    }
}

bool OrvAdsManager::tryInterstitial(AdNetworkName name) {
    const std::string text(adNetworkNameText(name));
    // Sorts the names before any network is touched. FACEBOOK is logged as found but has no branch
    // below, so it ends in false; APPLOVIN and IRONSOURCE give false without a log line. Every
    // false, an unknown name included, sends the caller on to the next network.
    switch (name) {
        case AdNetworkName::ADMOB:
        case AdNetworkName::UNITY:
        case AdNetworkName::ORVADS:
        case AdNetworkName::FACEBOOK:
            log("ShowInterstitial(): Adnetwork " + text + " Found");
            break;
        case AdNetworkName::APPLOVIN:
        case AdNetworkName::IRONSOURCE:
            return false;
        default:
            log(notFound("ShowInterstitial", "Adnetwork", text));
            return false;
    }
    if (name == AdNetworkName::ADMOB) {
        AdNetwork* admob = network(name);
        if (_orvAdNetworkIDS._admobInterstitialID.empty()) {
            log("AdmobInterstitial ID Empty");
        } else if (admob != nullptr && !AM_Interstitial.empty() && admob->show(AM_Interstitial)) {
            RequestInterstitialCR(name);
            return true;
        }
    } else if (name == AdNetworkName::UNITY) {
        AdNetwork* unity = network(name);
        if (_orvAdNetworkIDS._unityAppID.empty()) {
            // UNITY is asked first whether it is loaded, so that the analytics event is logged
            // before the advert opens and not for an attempt with nothing to show.
            log("Unity Ads ID Empty");
        } else if (unity != nullptr && unity->isLoaded(UnityAdVideoPlacement)) {
            AnalyticsService::get().LogEvent("ShowUnityInterstitial");
            unity->show(UnityAdVideoPlacement);
            RequestInterstitialCR(name);
            return true;
        } else {
            log("Unity Ad not available");
        }
    } else if (name == AdNetworkName::ORVADS) {
        // No reload is requested for this one; the cross promotion service is only asked whether
        // it has an advert.
        return ShowOrvAdsInterstitial();
    }
    return false;
}

bool OrvAdsManager::ShowOrvAdsInterstitial() {
    CrossPromotionService& house = CrossPromotionService::get();
    if (house.isInterstitialLoaded()) {
        house.showInterstitial();
        return true;
    }
    log("OrvAd Ad not available");
    return false;
}

void OrvAdsManager::ShowRewardedVideo(PlaceholderName placeholderName, RewardedCallback rewardedcallback) {
    if (!ShouldProceedForAds()) {
        return;
    }
    // Stored before the placement is looked up, so the previous callback is replaced even if
    // nothing can be shown. While adverts are off the old one stays.
    tmpOnRewardedComplete = std::move(rewardedcallback);
    const std::string name(placeholderNameText(placeholderName));
    const PlaceHolder* placement =
        findPlaceHolder(_orvAdType._orvRewardedMediation._placeHolder, placeholderName);
    if (placement == nullptr) {
        log(notFound("ShowRewardedVideo", "PlaceholderName", name));
        return;
    }
    log("ShowRewardedVideo(): PlaceholderName " + name + " Found");
    for (const AdNetworkName network : placement->_adNetworkName) {
        // Shown and Stop both end the search without the alert. Only a list in which every network
        // passed on, or an empty list, reaches the alert after the loop.
        switch (tryRewarded(network)) {
            case RewardedTry::Shown:
            case RewardedTry::Stop:
                return;
            case RewardedTry::PassOn:
                break;
        }
    }
    OrvNativeAlert::showAlertBox(kNoRewardedVideo);
}

// Has three outcomes where tryInterstitial() has two, because a name it does not know ends the
// whole search instead of passing to the next network. FACEBOOK passes on, having no branch below.
OrvAdsManager::RewardedTry OrvAdsManager::tryRewarded(AdNetworkName name) {
    const std::string text(adNetworkNameText(name));
    switch (name) {
        case AdNetworkName::ADMOB:
        case AdNetworkName::UNITY:
        case AdNetworkName::FACEBOOK:
            log("ShowRewardedVideo(): Adnetwork " + text + " Found");
            break;
        case AdNetworkName::APPLOVIN:
        case AdNetworkName::IRONSOURCE:
            return RewardedTry::PassOn;
        default:
            log(notFound("ShowRewardedVideo", "Adnetwork", text));
            return RewardedTry::Stop;
    }
    AdNetwork* ads = network(name);
    if (name == AdNetworkName::ADMOB) {
        if (_orvAdNetworkIDS._admobRewardedID.empty()) {
            log("AdmobRewarded ID Empty");
        } else if (ads != nullptr && !AM_rewardedAd.empty() && ads->isLoaded(AM_rewardedAd)) {
            AnalyticsService::get().LogEvent("showAdmobRewardedAds");
            ads->show(AM_rewardedAd);
            RequestRewardedCR(name);
            return RewardedTry::Shown;
        }
    } else if (name == AdNetworkName::UNITY) {
        if (_orvAdNetworkIDS._unityAppID.empty()) {
            log("Unity Ads ID Empty");
        } else if (ads != nullptr && ads->isLoaded(UnityAdRewardPlacement)) {
            AnalyticsService::get().LogEvent("ShowUnityRewardedAds");
            ads->show(UnityAdRewardPlacement);
            RequestRewardedCR(name);
            return RewardedTry::Shown;
        } else {
            log("Unity Rewarded Ad not available");
        }
    }
    return RewardedTry::PassOn;
}

// Other networks are ignored because the routine treats anything that is not UNITY as ADMOB;
// without this test their names would reload the ADMOB unit. RequestRewardedCR() does the same for
// rewarded adverts.
void OrvAdsManager::RequestInterstitialCR(AdNetworkName name) {
    if (name == AdNetworkName::ADMOB || name == AdNetworkName::UNITY) {
        startRoutine(reloadInterstitial(name));
    }
}

void OrvAdsManager::RequestRewardedCR(AdNetworkName name) {
    if (name == AdNetworkName::ADMOB || name == AdNetworkName::UNITY) {
        startRoutine(reloadRewarded(name));
    }
}

// The UNITY interstitial reloads even when adverts have been switched off meanwhile.
Routine OrvAdsManager::reloadInterstitial(AdNetworkName name) {
    co_await waitRealSeconds(kReloadDelaySeconds);
    // The network is looked up after the wait, not before, because its object may have gone in the
    // meantime.
    if (name == AdNetworkName::UNITY) {
        if (AdNetwork* unity = network(name)) {
            unity->load(AdFormat::Interstitial, UnityAdVideoPlacement);
        }
    } else {
        RequestAdmobInterstitial();
    }
}

Routine OrvAdsManager::reloadRewarded(AdNetworkName name) {
    co_await waitRealSeconds(kReloadDelaySeconds);
    if (name == AdNetworkName::UNITY) {
        AdNetwork* unity = network(name);
        // Unlike the interstitial, the UNITY rewarded advert is not reloaded if adverts were
        // switched off during the wait. The ADMOB branch below makes no such test.
        if (unity != nullptr && ShouldProceedForAds()) {
            unity->load(AdFormat::Rewarded, UnityAdRewardPlacement);
        }
    } else {
        RequestAdmobRewardedVideo();
    }
}

// Asks every half second until the banner unit is loaded, shows it and ends. It has no time limit:
// it goes on until the unit loads, the network disappears or cancelBannerRoutine() stops it. The
// network and the position are read afresh after each wait, so a document that arrives meanwhile
// is respected.
Routine OrvAdsManager::showUnityBannerWhenReady() {
    while (true) {
        AdNetwork* unity = network(AdNetworkName::UNITY);
        if (unity == nullptr) {
            co_return;
        }
        if (unity->isLoaded(UnityAdBannerPlacement)) {
            unity->showBanner(UnityAdBannerPlacement,
                              unityBannerPosition(_orvAdType._orvBannerMediation._position));
            co_return;
        }
        co_await waitSeconds(kBannerPollSeconds);
    }
}

void OrvAdsManager::cancelBannerRoutine() {
    // The handle may still name a routine that has ended by itself, since
    // showUnityBannerWhenReady() does not clear it; stopRoutine() is then called on a finished
    // routine.
    if (bannerRoutine_) {
        stopRoutine(bannerRoutine_);
        bannerRoutine_ = {};
    }
}

void OrvAdsManager::showBanner() {
    if (!ShouldProceedForAds()) {
        return;
    }
    if (_currentBannerNetwork == AdNetworkName::UNITY) {
        // Stopping the earlier poll first keeps at most one running, however often showBanner() is
        // called.
        cancelBannerRoutine();
        bannerRoutine_ = startRoutine(showUnityBannerWhenReady());
    } else if (_currentBannerNetwork == AdNetworkName::ADMOB) {
        AdNetwork* admob = network(AdNetworkName::ADMOB);
        // No polling here: an AdNetwork remembers the request and shows the banner once it has
        // loaded.
        if (admob != nullptr && !bannerView.empty()) {
            const int position =
                OrvUtils::GetAdmobBannerPosFromOrvBannerPos(_orvAdType._orvBannerMediation._position);
            admob->showBanner(bannerView, static_cast<BannerPosition>(position));
        }
    }
}

void OrvAdsManager::hideBanner() {
    if (!ShouldProceedForAds()) {
        return;
    }
    // A poll left running would put the banner up after it had been hidden.
    cancelBannerRoutine();
    if (AdNetwork* banner = network(_currentBannerNetwork)) {
        banner->hideBanner();
    }
}

void OrvAdsManager::destroyBanner() {
    if (!ShouldProceedForAds()) {
        return;
    }
    cancelBannerRoutine();
    if (AdNetwork* admob = network(AdNetworkName::ADMOB); admob != nullptr && !bannerView.empty()) {
        admob->destroyBanner();
        // With the id gone, showBanner() does nothing for ADMOB until initialiseAdmobBanner() runs
        // again for a new document.
        bannerView.clear();
    }
}

}  // namespace fl
