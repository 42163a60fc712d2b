/*
 * Looks the sound service up afresh on each call, falling back when no live provider is
 * registered.
 */
#include "core/SoundService.h"

#include "core/ServiceRequestLog.h"
#include "core/ServiceSlot.h"

namespace fl {

SoundService& SoundService::get() {
    if (SoundService* registered = ServiceSlot<SoundService>::get()) {
        return *registered;
    }
    return ServiceRequestLog::instance();
}

}  // namespace fl
