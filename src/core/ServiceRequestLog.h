#pragma once

#include <string_view>

namespace fl {

class Log;

// What the game asked of a service (analytics, sound, adverts) that the running scenes don't have. The
// request is logged, so a headless run shows what would have happened and tests can read it.
class ServiceRequestLog {
  public:
    static void analyticsEvent(Log& log, std::string_view event);
    static void sound(Log& log, std::string_view clip);
    static void advert(Log& log, std::string_view request);
};

}  // namespace fl
