/*
 * Asks the slot afresh on every call, so an ads manager registered later takes over from the
 * recorder.
 */
#include "core/AdvertService.h"

#include "core/ServiceRequestLog.h"
#include "core/ServiceSlot.h"

namespace fl {

AdvertService& AdvertService::get() {
    if (AdvertService* registered = ServiceSlot<AdvertService>::get()) {
        return *registered;
    }
    return ServiceRequestLog::instance();
}

}  // namespace fl
