/*
 * Gates the game's events and forwards them: LogEvent passes a text to the sink only while
 * analytics are on and an application key is set. onCreated claims the single instance and makes
 * the sink, onEnabled subscribes to the controller's notification, and onStarted fetches the
 * document, whose notification starts the sink through IntializeFlurry. The launch events must
 * come after that fetch, because a sink keeps nothing it is handed before its start.
 */
#include "analytics/OrvAnalyticsManager.h"

#include "analytics/OrvAnalyticConstants.h"
#include "analytics/OrvAnalyticsServerController.h"
#include "analytics/SqliteEventSink.h"
#include "core/OrvAllPluginsDonotDestroy.h"
#include "core/OrvLogsManager.h"
#include "core/ServiceSlot.h"
#include "platform/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/services/TextResource.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

namespace {

constexpr double kAnalyticsJsonTimeoutSeconds = 10.0;
constexpr int kVerboseLogLevel = 2;

void log(std::string_view text) {
    OrvLogsManager::DebugLog(OrvAnalyticsManager::kClassName, text);
}

void logError(std::string_view text) {
    OrvLogsManager::DebugLogError(OrvAnalyticsManager::kClassName, text);
}

// The member's name, or its number for a value outside the enumeration.
std::string domainMember(DomainName domain) {
    // The range test relies on NONE and DUNE_DOT_COM being the lowest and highest members. A value
    // one above DUNE_DOT_COM comes back as its decimal digits.
    const int value = static_cast<int>(domain);
    return value >= static_cast<int>(DomainName::NONE) && value <= static_cast<int>(DomainName::DUNE_DOT_COM)
               ? domainNameText(domain)
               : std::to_string(value);
}

}  // namespace

void OrvAnalyticsManager::describe(TypeBuilder<OrvAnalyticsManager>& t) {
    t.field("_AnalyticsEnabled", &OrvAnalyticsManager::_AnalyticsEnabled)
        .field("_DebugMode", &OrvAnalyticsManager::_DebugMode)
        .field("_adAnalyticsIDS", &OrvAnalyticsManager::_adAnalyticsIDS);
}

OrvAnalyticsManager* OrvAnalyticsManager::Instance() {
    return SingleInstance<OrvAnalyticsManager>::get();
}

std::string OrvAnalyticsManager::getStringFromEventType(OrvAnalyticsEvent event, std::int64_t number) {
    return fl::getStringFromEventType(event, number);
}

void OrvAnalyticsManager::onCreated() {
    // A second instance destroys its whole game object and returns before it provides the service,
    // makes a sink or sets isFromAwake.
    if (!SingleInstance<OrvAnalyticsManager>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    ServiceSlot<AnalyticsService>::provide(*this, *this);
    gameObject().surviveSceneLoads();
    sink_ = std::make_unique<SqliteEventSink>(engine().store().file(), engine().log());
    isFromAwake = true;
}

void OrvAnalyticsManager::onEnabled() {
    // A token other than 0 means the subscription stands. Without this test a repeated enable
    // would add another callback and lose the first token, so onDisabled could no longer remove
    // it.
    if (Instance() != this || subscription_ != 0) {
        return;
    }
    subscription_ = OrvAnalyticsServerController::onPopulateOrvAdsParmsCallback.subscribe(
        [self = Handle<OrvAnalyticsManager>(this)] {
            // The handle gives null once the component is gone, which a captured raw pointer could
            // not show.
            OrvAnalyticsManager* manager = self.get();
            if (manager != nullptr && manager->ShouldProceedForAnalytics()) {
                manager->IntializeFlurry();
            }
        });
}

void OrvAnalyticsManager::onDisabled() {
    OrvAnalyticsServerController::onPopulateOrvAdsParmsCallback.unsubscribe(subscription_);
    subscription_ = 0;
}

void OrvAnalyticsManager::onStarted() {
    if (Instance() != this) {
        return;
    }
    OrvAnalyticsServerController::Instance().DownloadAllJsonData(this);
    LogEvent("GameLaunch-" + OrvAllPluginsDonotDestroy::packageIdentifier());
    LogEvent("VersionNo-" + OrvAllPluginsDonotDestroy::currentSettings().version);
    LogEvent("DomainName_" + domainMember(OrvAllPluginsDonotDestroy::domain()));
}

void OrvAnalyticsManager::onDestroyed() {
    // Drops the subscription even if no disable came first; after a disable the token is already
    // 0.
    onDisabled();
    ServiceSlot<AnalyticsService>::withdraw(*this);
    SingleInstance<OrvAnalyticsManager>::release(*this);
}

void OrvAnalyticsManager::onApplicationQuit() {
    if (Instance() == this) {
        LogEvent(OrvAnalyticsEvent::OnApplicationQuit);
    }
}

HttpResponse OrvAnalyticsManager::GetAdsJson(HttpRequest www) {
    // The request was passed by value, so this limit replaces the caller's without touching the
    // caller's object.
    www.timeoutSeconds = kAnalyticsJsonTimeoutSeconds;
    return HttpClient::get(www);
}

void OrvAnalyticsManager::ReadJsonAdsDataFromFile() {
    const std::optional<std::string> text =
        readTextResource(engine().options().assetsDir / "documents" /
                         (std::string(OrvAnalyticConstants::FILE_PATH_AnalyticData) + ".json"));
    // A missing file leaves the three configuration fields as they were, whereas a file that does
    // not parse to an object makes the controller reset them.
    if (!text) {
        logError("ReadJsonAdsDataFromFile() Analytics Json Data Not Found");
        return;
    }
    log("jsonString: " + OrvLogsManager::outsideText(*text));
    OrvAnalyticsServerController::Instance().populateOrvAnalyticsParamsFromFile(*text, *this);
}

bool OrvAnalyticsManager::ShouldProceedForAnalytics() {
    if (_AnalyticsEnabled) {
        return true;
    }
    log("Analytics are disabled From Server");
    return false;
}

bool OrvAnalyticsManager::ShouldProceedForFlurry() {
    if (!ShouldProceedForAnalytics()) {
        return false;
    }
    if (_adAnalyticsIDS._FlurryID.empty()) {
        log("Flurry Id empty");
        return false;
    }
    return true;
}

void OrvAnalyticsManager::IntializeFlurry() {
    if (_adAnalyticsIDS._FlurryID.empty()) {
        log("Flurry Id empty");
        return;
    }
    if (sink_ != nullptr) {
        // The braces fill StartSettings by position: crash reporting, the client's log lines, log
        // level, application key. A change to the order of those fields has to be repeated here.
        sink_->start({true, _DebugMode, kVerboseLogLevel, _adAnalyticsIDS._FlurryID});
    }
}

void OrvAnalyticsManager::LogEvent(std::string_view text) {
    // Only the instance that won the claim in onCreated sets isFromAwake, so this also stops
    // events that arrive before creation.
    if (!isFromAwake) {
        logError("LOAD SPLASH SCREEN ANALYTICS NOT WORKING...");
        return;
    }
    if (!ShouldProceedForAnalytics()) {
        return;
    }
    if (_DebugMode) {
        log("OrvAnalytics EVENT: " + std::string(text));
    }
    // This repeats the analytics test and adds the key test. With debug mode on and an empty key,
    // the event therefore appears in the log above but does not reach the sink.
    if (ShouldProceedForFlurry() && sink_ != nullptr) {
        sink_->logEvent(text);
    }
}

}  // namespace fl
