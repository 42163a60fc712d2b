#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fl {

// The framework's debug log: "OrvLogsManager: " + class + ": " + text, written only while the ads
// manager's log switch is on (so never without an ads manager).
class OrvLogsManager {
  public:
    static constexpr std::size_t kMaxOutsideBytes = 4096;

    // Text from outside (a downloaded document, a transport's message) made safe for a log line: line
    // breaks and tabs become spaces, other control bytes, bytes outside ASCII and backslashes \xNN; past
    // kMaxOutsideBytes it is cut, with its size noted.
    static std::string outsideText(std::string_view text);

    static void DebugLog(std::string_view thisClass, std::string_view logstring);
    static void DebugLogError(std::string_view thisClass, std::string_view logsstring);
    static bool enabled();
};

}  // namespace fl
