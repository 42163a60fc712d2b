/*
 * Turns an ads document into settings on the ads manager, whether the text came from a server or
 * was handed over as a string. Both routes parse it and meet in populateOrvAdsParamsFromResponse,
 * which sets the log flag, stops if adverts are off, then writes test mode, identifiers and
 * mediation, and last tells the subscribers. The helpers turn JSON blocks into plain values that
 * the manager keeps; the controller holds just the addresses of its latest request and the cache
 * breaker. The manager is borrowed for each call and must outlive it.
 */
#include "ads/AdMediationServerController.h"

#include "ads/OrvAdsManager.h"
#include "ads/OrvConstants.h"
#include "core/OrvAllPluginsDonotDestroy.h"
#include "core/OrvLogsManager.h"
#include "core/OrvUtils.h"
#include "platform/json/JsonReader.h"
#include "platform/net/HttpRequest.h"

namespace fl {

namespace {

void log(std::string_view text) {
    OrvLogsManager::DebugLog(AdMediationServerController::kClassName, text);
}

void logError(std::string_view text) {
    OrvLogsManager::DebugLogError(AdMediationServerController::kClassName, text);
}

// Keeps the document's order and any repeats: one entry is added for each element of the list.
std::vector<AdNetworkName> networksOf(const JsonNode& list) {
    std::vector<AdNetworkName> networks;
    for (const JsonNode& name : list.elements()) {
        networks.push_back(OrvUtils::GetNetworkNameEnumFromString(name.asText()));
    }
    return networks;
}

// Member i of "placeholder" gives placement i, each with its own member's networks (a key given twice
// is two placements).
std::vector<PlaceHolder> placeHoldersOf(const JsonNode& block) {
    std::vector<PlaceHolder> placements;
    for (const auto& [key, value] : block[OrvConstants::KEY_placeholder].members()) {
        placements.push_back(
            {OrvUtils::GetPlaceholderNameEnumFromString(key), networksOf(value[OrvConstants::KEY_Network])});
    }
    return placements;
}

OrvAdNetworkIDS identifiersOf(const JsonNode& ids) {
    OrvAdNetworkIDS result;
    result._admobAppID = ids[OrvConstants::KEY_AdmobAppID].asText();
    result._admobBannerID = ids[OrvConstants::KEY_AdmobBannerID].asText();
    result._admobInterstitialID = ids[OrvConstants::KEY_AdmobInterstitialID].asText();
    result._admobRewardedID = ids[OrvConstants::KEY_AdmobRewardedID].asText();
    result._unityAppID = ids[OrvConstants::KEY_UnityAppID].asText();
    result._fbBannerID = ids[OrvConstants::KEY_FBBannerID].asText();
    result._fbInterID = ids[OrvConstants::KEY_FBInterID].asText();
    result._fbRewardedID = ids[OrvConstants::KEY_FBRewardedID].asText();
    result._ISAPPID = ids[OrvConstants::KEY_ISAPPID].asText();
    result._AppLovinSDKKey = ids[OrvConstants::KEY_AppLovinSDKKey].asText();
    result._MopubBannerID = ids[OrvConstants::KEY_MopubBannerID].asText();
    result._MopubInterstitialID = ids[OrvConstants::KEY_MopubInterstitialID].asText();
    result._MopubRewardedID = ids[OrvConstants::KEY_MopubRewardedID].asText();
    return result;
}

}  // namespace

// Belongs to the class rather than the instance, so subscribing does not need the controller to
// exist yet.
AdMediationServerController::OnPopulateOrvAdsParm AdMediationServerController::onPopulateOrvAdsParmsCallback;

AdMediationServerController& AdMediationServerController::Instance() {
    // Built on the first call and shared by all later ones; the language makes that first
    // construction happen once even when threads race to it.
    static AdMediationServerController controller;
    return controller;
}

void AdMediationServerController::DownloadAdsData(OrvAdsManager* orvAdsManager) {
    if (orvAdsManager == nullptr) {
        return;  // nobody to run the request or take the document
    }
    const std::string base = OrvAllPluginsDonotDestroy::baseUrl();
    if (base.empty()) {
        logError("Dear Developer Select Domain Name For Cross Promotion");
        return;
    }
    // Joined without a separator, so the base must bring its own trailing slash. Both members are
    // assigned afresh, so a second download does not build on the first address.
    baseURL_ = base + AdsMediationURL;
    packagesURL_ = OrvAllPluginsDonotDestroy::packageIdentifier() + ".json";
    HttpRequest request;
    // The changing query value keeps a cache from answering with an old copy. For package a.b the
    // address ends in AdsMediation/a.b.json?random= and that value.
    request.url = baseURL_ + packagesURL_ + "?random=" + cacheBreaker_.next();
    const HttpResponse response = orvAdsManager->GetAdsJson(request);
    // Tested before the general failure below because it also logs which document the server did
    // not deliver. Both branches then turn to the copy on file.
    if (response.httpError()) {
        logError(OrvLogsManager::outsideText(response.error));
        logError("Package Name: " + packagesURL_ + " not Found On Server");
        orvAdsManager->ReadJsonAdsDataFromFile();
        return;
    }
    if (!response.succeeded()) {
        logError(OrvLogsManager::outsideText(response.error));
        orvAdsManager->ReadJsonAdsDataFromFile();
        return;
    }
    log("AllDataJson: " + OrvLogsManager::outsideText(response.body));
    const std::optional<JsonNode> document = JsonReader::parse(response.body);
    // An answer that arrived but is not a JSON object ends the download here: the packaged copy is
    // not read and the manager keeps the settings it had.
    if (!document || !document->isObject()) {
        logError("Error in json response format");
        return;
    }
    populateOrvAdsParamsFromResponse(*document, *orvAdsManager);
}

// Applies the document step by step, straight onto the manager, so an early return leaves the
// earlier steps in force. Subscribers are told only if adverts are enabled and the mediation block
// is present.
void AdMediationServerController::populateOrvAdsParamsFromResponse(const JsonNode& responseDic,
                                                                   OrvAdsManager& orvAdsManager) {
    const JsonNode& logs = responseDic[OrvConstants::KEY_OrvLogs];
    if (logs.exists() && logs.asBool()) {
        orvAdsManager._OrvLogs = true;
        log("OrvLogs are enabled From Server Side");
    } else {
        log("OrvLogs are Disabled From Server Side");
        orvAdsManager._OrvLogs = logs.asBool();
    }
    if (!responseDic[OrvConstants::KEY_AllEnabled].asBool()) {
        log("Ads are Disabled From Server Side");
        // Clears identifiers and mediation left from an earlier document, so that switching
        // adverts off leaves none of them behind. The return skips the notification.
        populateOrvAdsParamsEmpty(orvAdsManager);
        return;
    }
    orvAdsManager._AllEnabled = true;
    log("Ads are enabled From Server Side");
    // A document without this key leaves the test mode as it was, unlike one that gives it as
    // false.
    if (const JsonNode& testMode = responseDic[OrvConstants::KEY_TestMode]; testMode.exists()) {
        orvAdsManager._TestMode = testMode.asBool();
    }
    // Missing identifiers are logged but do not stop the work: the earlier ones stay and the
    // mediation below is still applied.
    if (const JsonNode& ids = responseDic[OrvConstants::KEY_AdIDs]; ids.exists()) {
        orvAdsManager._orvAdNetworkIDS = identifiersOf(ids);
    } else {
        logError("Error in json response format");
    }
    const JsonNode& adType = responseDic[OrvConstants::KEY_ADTYPE];
    // Without a mediation block the previous one stays in place and nobody is notified, though
    // adverts are already marked as enabled.
    if (!adType.exists()) {
        return;
    }
    // Must come before the notification, so that subscribers who look at the manager find the new
    // mediation.
    applyAdType(adType, orvAdsManager);
    onPopulateOrvAdsParmsCallback.notify();
}

void AdMediationServerController::applyAdType(const JsonNode& adType, OrvAdsManager& orvAdsManager) const {
    // Filled in a local value and moved over at the end, so the new mediation replaces the old as
    // a whole. A placement that was only in the earlier document is gone afterwards, not merged
    // in.
    OrvAdType type;
    const JsonNode& banner = adType[OrvConstants::KEY_BanerAd];
    type._orvBannerMediation._isEnabled = banner[OrvConstants::KEY_Enabled].asBool();
    type._orvBannerMediation._position =
        OrvUtils::GetBannerPositionEnumFromString(banner[OrvConstants::KEY_Position].asText());
    type._orvBannerMediation._size =
        OrvUtils::GetBannerSizeEnumFromString(banner[OrvConstants::KEY_Size].asText());
    type._orvBannerMediation._adNetworkName = networksOf(banner[OrvConstants::KEY_Network]);
    type._orvInterstitialMediation._placeHolder = placeHoldersOf(adType[OrvConstants::KEY_Interstitial]);
    type._orvRewardedMediation._placeHolder = placeHoldersOf(adType[OrvConstants::KEY_Rewarded]);
    orvAdsManager._orvAdType = std::move(type);
}

// Resets each setting this controller writes on the manager. Logging ends up on, whatever the flag
// held before, and no subscriber is notified.
void AdMediationServerController::populateOrvAdsParamsEmpty(OrvAdsManager& orvAdsManager) {
    orvAdsManager._TestMode = false;
    orvAdsManager._OrvLogs = true;
    orvAdsManager._AllEnabled = false;
    orvAdsManager._orvAdNetworkIDS = OrvAdNetworkIDS{};
    orvAdsManager._orvAdType = OrvAdType{};
}

void AdMediationServerController::populateOrvAdsParamsFromFile(std::string_view jsonAdsDataString,
                                                               OrvAdsManager& orvAdsManager) {
    const std::optional<JsonNode> document = JsonReader::parse(jsonAdsDataString);
    // Text that is not a JSON object clears the settings here, where the download route leaves
    // them untouched. A readable document takes the same path as a server answer, notification
    // included.
    if (!document || !document->isObject()) {
        populateOrvAdsParamsEmpty(orvAdsManager);
        return;
    }
    populateOrvAdsParamsFromResponse(*document, orvAdsManager);
}

}  // namespace fl
