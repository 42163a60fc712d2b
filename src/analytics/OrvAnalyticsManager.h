#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "analytics/AnalyticsSink.h"
#include "analytics/OrvAdAnalyticsIDS.h"
#include "core/AnalyticsService.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/scene/TypeInfo.h"
#include "platform/services/NotificationList.h"
#include "platform/world/Component.h"

namespace fl {

// The one scene-surviving component through which the game reports its countable moments. It takes the
// analytics document at start, then hands every event, while analytics are on and the service's
// application key is known, to its sink (the shipped one records them in the game's SQLite file).
class OrvAnalyticsManager : public Component, public AnalyticsService {
  public:
    static constexpr const char* kTypeName = "OrvAnalyticsManager";
    static constexpr const char* kClassName = "OrvAnalyticsManager";
    static void describe(TypeBuilder<OrvAnalyticsManager>& t);

    static OrvAnalyticsManager* Instance();

    // Start with the scene's values; the configuration document overwrites them.
    bool _AnalyticsEnabled = false;
    bool _DebugMode = false;
    OrvAdAnalyticsIDS _adAnalyticsIDS;

    void onCreated() override;
    void onEnabled() override;
    void onStarted() override;
    void onDisabled() override;
    void onDestroyed() override;
    void onApplicationQuit() override;

    using AnalyticsService::LogEvent;
    void LogEvent(std::string_view text) override;
    static std::string getStringFromEventType(OrvAnalyticsEvent event, std::int64_t number);

    bool ShouldProceedForAnalytics();
    bool ShouldProceedForFlurry();
    void IntializeFlurry();

    // Runs the configuration request, blocking for at most its 10-second time-out.
    HttpResponse GetAdsJson(HttpRequest www);
    void ReadJsonAdsDataFromFile();
    // A downloaded document is never stored.
    void SaveAdsDataToFile(std::string_view) {}

    // The client events go to; the game's SQLite file unless replaced before the manager starts.
    AnalyticsSink& sink() { return *sink_; }
    void useSink(std::unique_ptr<AnalyticsSink> sink) { sink_ = std::move(sink); }

  private:
    bool isFromAwake = false;
    std::unique_ptr<AnalyticsSink> sink_;
    NotificationList<>::Token subscription_ = 0;
};

}  // namespace fl
