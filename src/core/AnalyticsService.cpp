/*
 * Looks analytics up on every call, so a reference kept by the caller misses a later registration.
 */
#include "core/AnalyticsService.h"

#include "core/ServiceRequestLog.h"
#include "core/ServiceSlot.h"

namespace fl {

AnalyticsService& AnalyticsService::get() {
    if (AnalyticsService* registered = ServiceSlot<AnalyticsService>::get()) {
        return *registered;
    }
    return ServiceRequestLog::instance();
}

}  // namespace fl
