/*
 * Joins kind and name into one key, so a name missing as two kinds is warned about once for each.
 */
#include "platform/input/UnknownControlLog.h"

#include "platform/services/Log.h"

namespace fl {

void UnknownControlLog::report(std::string_view what, std::string_view name) {
    std::string key = std::string(what) + ":" + std::string(name);
    if (reported_.insert(std::move(key)).second) {
        log_.warning("input: no " + std::string(what) + " named \"" + std::string(name) + "\"");
    }
}

}  // namespace fl
