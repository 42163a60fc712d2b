/*
 * Builds the address of the application's analytics document, has the manager run the request, and
 * writes the result into the manager's public fields. Server and packaged documents both end in
 * populateOrvAnalyticsParamsFromResponse, which notifies subscribers after the fields are set. The
 * manager must have subscribed before the download begins, since the notification goes out during
 * that call.
 */
#include "analytics/OrvAnalyticsServerController.h"

#include "analytics/OrvAnalyticConstants.h"
#include "analytics/OrvAnalyticsManager.h"
#include "core/OrvAllPluginsDonotDestroy.h"
#include "core/OrvLogsManager.h"
#include "platform/json/JsonReader.h"
#include "platform/net/HttpRequest.h"

namespace fl {

namespace {

void log(std::string_view text) {
    OrvLogsManager::DebugLog(OrvAnalyticsServerController::kClassName, text);
}

void logError(std::string_view text) {
    OrvLogsManager::DebugLogError(OrvAnalyticsServerController::kClassName, text);
}

}  // namespace

OrvAnalyticsServerController::OnPopulateOrvAdsParm
    OrvAnalyticsServerController::onPopulateOrvAdsParmsCallback;

OrvAnalyticsServerController& OrvAnalyticsServerController::Instance() {
    static OrvAnalyticsServerController controller;
    return controller;
}

void OrvAnalyticsServerController::DownloadAllJsonData(OrvAnalyticsManager* manager) {
    const std::string base = OrvAllPluginsDonotDestroy::baseUrl();
    // Stored before the test, so baseURL() gives an empty text when no domain is chosen. In that
    // case the packaged copy is not read either, and the manager keeps its present values.
    baseURL_ = base;
    if (base.empty()) {
        logError("Dear Developer Select Domain Name");
        return;
    }
    baseURL_ = base + OrvAnalyticsURL;
    packagesURL_ = OrvAllPluginsDonotDestroy::packageIdentifier() + ".json";
    if (manager == nullptr) {
        return;  // nobody to run the request or take the document
    }
    HttpRequest request;
    // For a package com.example.game the address is the base, then
    // OrvAnalytics/com.example.game.json?random= and the breaker's value. No slash is inserted
    // after the base, so the base has to end with one.
    request.url = baseURL_ + packagesURL_ + "?random=" + cacheBreaker_.next();
    const HttpResponse response = manager->GetAdsJson(request);
    // An HTTP error is split from other failures only to log the package name as well; both go on
    // to the packaged copy.
    if (response.httpError()) {
        logError(OrvLogsManager::outsideText(response.error));
        logError("Package Name: " + packagesURL_ + " not Found On Server");
        manager->ReadJsonAdsDataFromFile();
        return;
    }
    if (!response.succeeded()) {
        logError(OrvLogsManager::outsideText(response.error));
        manager->ReadJsonAdsDataFromFile();
        return;
    }
    log("AllJsonData: " + OrvLogsManager::outsideText(response.body));
    const std::optional<JsonNode> document = JsonReader::parse(response.body);
    // A delivered body that is not a JSON object does not lead to the packaged copy; the manager's
    // fields stay as they are.
    if (!document || !document->isObject()) {
        logError("Error in json response format");
        return;
    }
    populateOrvAnalyticsParamsFromResponse(*document, *manager);
}

void OrvAnalyticsServerController::populateOrvAnalyticsParamsFromResponse(const JsonNode& responseDic,
                                                                          OrvAnalyticsManager& manager) {
    if (!responseDic[OrvAnalyticConstants::KEY_AnalyticsEnabled].asBool()) {
        log("Analytics are Disabled From Server Side");
        return;
    }
    manager._AnalyticsEnabled = true;
    log("Analytics are enabled From Server Side");
    // A missing debug entry keeps the current value, while a present one overwrites it, even with
    // false.
    if (const JsonNode& debug = responseDic[OrvAnalyticConstants::KEY_DebugMode]; debug.exists()) {
        manager._DebugMode = debug.asBool();
    }
    if (const JsonNode& ids = responseDic[OrvAnalyticConstants::KEY_AnalyticsIDs]; ids.exists()) {
        manager._adAnalyticsIDS = {ids[OrvAnalyticConstants::KEY_FlurryID].asText(),
                                   ids[OrvAnalyticConstants::KEY_OneSignalID].asText()};
    } else {
        logError("Error in json response format");
    }
    // This has to come last, because the manager's callback reads _AnalyticsEnabled and _FlurryID
    // at once to start the sink. It also runs when the identifiers are missing, and the callback
    // then works with those already set.
    onPopulateOrvAdsParmsCallback.notify();
}

void OrvAnalyticsServerController::populateOrvAnalyticsParamsFromFile(std::string_view jsonAdsDataString,
                                                                      OrvAnalyticsManager& manager) {
    const std::optional<JsonNode> document = JsonReader::parse(jsonAdsDataString);
    if (!document || !document->isObject()) {
        // An unusable packaged document switches analytics off and clears the identifiers, with no
        // notification, so it does not start the sink.
        PopulateOrvAnalyticsParamsEmpty(manager);
        return;
    }
    populateOrvAnalyticsParamsFromResponse(*document, manager);
}

void OrvAnalyticsServerController::PopulateOrvAnalyticsParamsEmpty(OrvAnalyticsManager& manager) {
    manager._AnalyticsEnabled = false;
    manager._DebugMode = false;
    manager._adAnalyticsIDS = {};
}

}  // namespace fl
