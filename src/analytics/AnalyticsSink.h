#pragma once

#include <string>
#include <string_view>

namespace fl {

// Where the analytics manager hands its events: the analytics service's client. It is started once with
// the service's application key; events handed to it before that are not kept.
class AnalyticsSink {
  public:
    struct StartSettings {
        bool crashReporting = false;
        bool logEnabled = false;  // the client's own log lines
        int logLevel = 0;         // 2: verbose
        std::string applicationKey;
    };

    virtual ~AnalyticsSink() = default;
    virtual void start(const StartSettings& settings) = 0;
    virtual bool started() const = 0;
    virtual void logEvent(std::string_view name) = 0;
};

}  // namespace fl
