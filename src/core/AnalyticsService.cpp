#include "core/AnalyticsService.h"

#include <cstdint>

#include "core/ServiceRequestLog.h"
#include "core/ServiceSlot.h"

namespace fl {

AnalyticsService& AnalyticsService::get() {
    if (AnalyticsService* registered = ServiceSlot<AnalyticsService>::get()) {
        return *registered;
    }
    return ServiceRequestLog::instance();
}

void AnalyticsService::LogEvent(OrvAnalyticsEvent event) {
    LogEvent(getStringFromEventType(event, 0));
}

void AnalyticsService::LogEvent(OrvAnalyticsEvent event, int number) {
    // In 64 bits, so the most negative number has an absolute value too.
    const std::int64_t wide = number;
    LogEvent(getStringFromEventType(event, wide < 0 ? -wide : wide));
}

}  // namespace fl
