/*
 * Chooses the receiver on each call, so a popup registered later takes over from the recorder.
 */
#include "core/PopupService.h"

#include "core/ServiceRequestLog.h"
#include "core/ServiceSlot.h"

namespace fl {

PopupService& PopupService::get() {
    if (PopupService* registered = ServiceSlot<PopupService>::get()) {
        return *registered;
    }
    return ServiceRequestLog::instance();
}

}  // namespace fl
