/*
 * Writes framework log lines through the running engine while the advert service's log switch is
 * on, and cleans outside text for them. Both log calls share one writer, which does not clean its
 * input, so callers must pass outside text through outsideText first.
 */
#include "core/OrvLogsManager.h"

#include <algorithm>
#include <string>

#include "core/AdvertService.h"
#include "platform/Engine.h"

namespace fl {

namespace {

void write(LogLevel level, std::string_view thisClass, std::string_view text) {
    Engine* engine = Engine::current();
    if (engine == nullptr || !OrvLogsManager::enabled()) {
        return;
    }
    engine->log().write(level, "OrvLogsManager: " + std::string(thisClass) + ": " + std::string(text));
}

}  // namespace

std::string OrvLogsManager::outsideText(std::string_view text) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), kMaxOutsideBytes));
    for (const char c : text.substr(0, kMaxOutsideBytes)) {
        // Made unsigned so bytes from 0x80 up compare and shift as 128 to 255, not as negatives.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '\t') {
            out += ' ';
        } else if (byte < 0x20 || byte >= 0x7f || c == '\\') {
            out += "\\x";
            // High half first: byte 0xe9 gives digits 14 and 9, so "\xe9".
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    // The size noted is that of the whole input, before the cut.
    if (text.size() > kMaxOutsideBytes) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

bool OrvLogsManager::enabled() {
    return AdvertService::get().frameworkLogsOn();
}

void OrvLogsManager::DebugLog(std::string_view thisClass, std::string_view logstring) {
    write(LogLevel::Info, thisClass, logstring);
}

void OrvLogsManager::DebugLogError(std::string_view thisClass, std::string_view logsstring) {
    write(LogLevel::Error, thisClass, logsstring);
}

}  // namespace fl
