/*
 * Answers service requests by turning each into one log line and doing nothing else. The overrides
 * put their arguments into words and pass them to record, which adds the service's name in front
 * and writes to the running engine's log.
 */
#include "core/ServiceRequestLog.h"

#include <string>

#include "platform/Engine.h"
#include "platform/services/Log.h"

namespace fl {

ServiceRequestLog& ServiceRequestLog::instance() {
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid between scenes.
    static ServiceRequestLog recorder;
    return recorder;
}

// With no engine running there is no log and the request goes nowhere.
void ServiceRequestLog::record(std::string_view service, std::string_view request) {
    if (Engine* engine = Engine::current()) {
        // StopBgMusic, for example, comes out as "Sound: stop music".
        engine->log().info(std::string(service) + ": " + std::string(request));
    }
}

void ServiceRequestLog::PlaySound(std::string_view fileName) {
    record("Sound", fileName);
}

void ServiceRequestLog::PlayBtnClickSound() {
    record("Sound", "button click");
}

void ServiceRequestLog::PlayBGMusic(std::string_view fileName) {
    record("Sound", "music " + std::string(fileName));
}

void ServiceRequestLog::StopBgMusic() {
    record("Sound", "stop music");
}

void ServiceRequestLog::ShowInterstitial(PlaceholderName placeholderName) {
    record("Advert", "interstitial " + std::string(placeholderNameText(placeholderName)));
}

// The callback is dropped, not stored, so a caller that waits for it gets no answer.
void ServiceRequestLog::ShowRewardedVideo(PlaceholderName placeholderName, RewardedCallback) {
    record("Advert", "rewarded video " + std::string(placeholderNameText(placeholderName)));
}

void ServiceRequestLog::showBanner() {
    record("Advert", "show banner");
}

void ServiceRequestLog::hideBanner() {
    record("Advert", "hide banner");
}

void ServiceRequestLog::LogEvent(std::string_view text) {
    record("Analytics event", text);
}

void ServiceRequestLog::ShowIcons(ScreeName screen) {
    record("Cross promotion", "show icons " + std::string(screeNameText(screen)));
}

// Differs from the advert ShowInterstitial only in its first letter and its missing parameter; the
// log prefix tells the two apart.
void ServiceRequestLog::showInterstitial() {
    record("Cross promotion", "show interstitial");
}

void ServiceRequestLog::HideIcons() {
    record("Cross promotion", "hide icons");
}

void ServiceRequestLog::SetMessageText(std::string_view type, std::string_view message) {
    record("Popup", std::string(type) + ": " + std::string(message));
}

}  // namespace fl
