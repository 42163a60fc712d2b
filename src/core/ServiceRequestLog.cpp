#include "core/ServiceRequestLog.h"

#include <string>

#include "platform/services/Log.h"

namespace fl {

void ServiceRequestLog::analyticsEvent(Log& log, std::string_view event) {
    log.info("Analytics event: " + std::string(event));
}

void ServiceRequestLog::sound(Log& log, std::string_view clip) {
    log.info("Sound: " + std::string(clip));
}

void ServiceRequestLog::advert(Log& log, std::string_view request) {
    log.info("Advert: " + std::string(request));
}

}  // namespace fl
