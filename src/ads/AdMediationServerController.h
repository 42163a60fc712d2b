#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/CacheBreaker.h"
#include "platform/json/JsonNode.h"
#include "platform/services/NotificationList.h"

namespace fl {

class OrvAdsManager;

// Fetches the ads document for this application from the chosen configuration server, falls back to the
// packaged copy when the server cannot be reached or has none, applies it to the ads manager and tells its
// subscribers once a document with adverts and their mediation has been applied.
class AdMediationServerController {
  public:
    static constexpr const char* kClassName = "AdMediationServerController";
    static constexpr const char* AdsMediationURL = "AdsMediation/";

    using OnPopulateOrvAdsParm = NotificationList<>;
    // Subscribers are told on the thread that applied the document.
    static OnPopulateOrvAdsParm onPopulateOrvAdsParmsCallback;

    static AdMediationServerController& Instance();

    // Blocks until the request has finished or failed (its time-out is 10 s).
    void DownloadAdsData(OrvAdsManager* orvAdsManager);
    void populateOrvAdsParamsFromResponse(const JsonNode& responseDic, OrvAdsManager& orvAdsManager);
    void populateOrvAdsParamsEmpty(OrvAdsManager& orvAdsManager);
    void populateOrvAdsParamsFromFile(std::string_view jsonAdsDataString, OrvAdsManager& orvAdsManager);

    const std::string& baseURL() const { return baseURL_; }
    const std::string& packagesURL() const { return packagesURL_; }
    // The cache breaker of the next request; tests fix it.
    void setCacheBreaker(std::optional<float> value) { cacheBreaker_.fix(value); }

  private:
    AdMediationServerController() = default;
    void applyAdType(const JsonNode& adType, OrvAdsManager& orvAdsManager) const;

    std::string baseURL_;
    std::string packagesURL_;
    CacheBreaker cacheBreaker_;
};

}  // namespace fl
