#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/CacheBreaker.h"
#include "platform/json/JsonNode.h"
#include "platform/services/NotificationList.h"

namespace fl {

class OrvAnalyticsManager;

// Fetches this application's analytics document from the chosen configuration server, falls back to the
// packaged copy when the server cannot be reached or has none, and applies it to the analytics manager.
// Subscribers hear of every document that switches analytics on.
class OrvAnalyticsServerController {
  public:
    static constexpr const char* kClassName = "OrvAnalyticsServerController";
    static constexpr const char* OrvAnalyticsURL = "OrvAnalytics/";

    using OnPopulateOrvAdsParm = NotificationList<>;
    // Subscribers are told on the thread that applied the document.
    static OnPopulateOrvAdsParm onPopulateOrvAdsParmsCallback;

    static OrvAnalyticsServerController& Instance();

    // Blocks until the request has finished or failed (its time-out is 10 s).
    void DownloadAllJsonData(OrvAnalyticsManager* manager);
    void populateOrvAnalyticsParamsFromResponse(const JsonNode& responseDic, OrvAnalyticsManager& manager);
    void populateOrvAnalyticsParamsFromFile(std::string_view jsonAdsDataString, OrvAnalyticsManager& manager);
    void PopulateOrvAnalyticsParamsEmpty(OrvAnalyticsManager& manager);

    const std::string& baseURL() const { return baseURL_; }
    const std::string& packagesURL() const { return packagesURL_; }
    // The cache breaker of the next request; tests fix it.
    void setCacheBreaker(std::optional<float> value) { cacheBreaker_.fix(value); }

  private:
    OrvAnalyticsServerController() = default;

    std::string baseURL_;
    std::string packagesURL_;
    CacheBreaker cacheBreaker_;
};

}  // namespace fl
