#pragma once

#include <string_view>

namespace fl {

// What the game asks of analytics: one named event.
class AnalyticsService {
  public:
    virtual void LogEvent(std::string_view text) = 0;

    // The registered analytics manager (ServiceSlot<AnalyticsService>), else the headless recorder.
    static AnalyticsService& get();

  protected:
    ~AnalyticsService() = default;
};

}  // namespace fl
