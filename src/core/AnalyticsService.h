#pragma once

#include <string_view>

#include "core/OrvAnalyticsEvent.h"

namespace fl {

// What the game asks of analytics: one named event.
class AnalyticsService {
  public:
    virtual void LogEvent(std::string_view text) = 0;
    // The member's text with no number part.
    void LogEvent(OrvAnalyticsEvent event);
    // The member's text with the number's absolute value.
    void LogEvent(OrvAnalyticsEvent event, int number);

    // The registered analytics manager (ServiceSlot<AnalyticsService>), else the headless recorder.
    static AnalyticsService& get();

  protected:
    ~AnalyticsService() = default;
};

}  // namespace fl
