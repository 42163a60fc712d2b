/*
 * Turns a scene's JSON navigation value into settings by starting from the defaults and
 * overwriting a field only when its new value passes a check. Float settings share one table that
 * pairs a JSON name with a member pointer and a range, while the integer setting has its own
 * reader. A refused or unknown entry logs a warning and the remaining entries are still read.
 */
#include "platform/navigation/NavigationSettings.h"

#include <cmath>
#include <string>

#include "platform/services/Log.h"

namespace fl {

namespace {

// The member pointer lets one reader fill whichever field a row names, so a further float setting
// needs only a field and a row.
struct FloatKey {
    const char* name;
    float NavigationSettings::*member;
    float min;
    float max;
};

// The ranges keep Recast's voxel grid sane: a zero cell size or a negative radius would divide by zero or
// allocate without bound.
constexpr FloatKey kFloatKeys[] = {
    {"agentRadius", &NavigationSettings::agentRadius, 0.0f, 10.0f},
    {"agentHeight", &NavigationSettings::agentHeight, 0.1f, 20.0f},
    {"agentMaxClimb", &NavigationSettings::agentMaxClimb, 0.0f, 10.0f},
    {"agentMaxSlope", &NavigationSettings::agentMaxSlope, 0.0f, 89.0f},
    {"cellSize", &NavigationSettings::cellSize, 0.02f, 5.0f},
    {"cellHeight", &NavigationSettings::cellHeight, 0.01f, 5.0f},
    {"regionMinSize", &NavigationSettings::regionMinSize, 0.0f, 1000.0f},
    {"regionMergeSize", &NavigationSettings::regionMergeSize, 0.0f, 1000.0f},
    {"edgeMaxLength", &NavigationSettings::edgeMaxLength, 0.0f, 1000.0f},
    {"edgeMaxError", &NavigationSettings::edgeMaxError, 0.1f, 100.0f},
    {"detailSampleDistance", &NavigationSettings::detailSampleDistance, 0.0f, 1000.0f},
    {"detailSampleMaxError", &NavigationSettings::detailSampleMaxError, 0.0f, 1000.0f},
};

constexpr int kMaxAgentsLimit = 4096;

void warnBad(Log& log, const std::string& key, const std::string& why) {
    log.warning("navigation settings: " + key + " " + why + "; the default is used");
}

bool readFloat(const FloatKey& key, const Json& value, NavigationSettings& out, Log& log) {
    if (!value.is_number()) {
        warnBad(log, key.name, "is not a number");
        return false;
    }
    const float v = value.get<float>();
    // Both limits are themselves accepted: a slope of 89 is kept, 89.5 is refused. NaN compares
    // false with either limit, so without the finite test it would be stored.
    if (!std::isfinite(v) || v < key.min || v > key.max) {
        warnBad(log, key.name, "is outside " + std::to_string(key.min) + " to " + std::to_string(key.max));
        return false;
    }
    out.*key.member = v;
    return true;
}

void readMaxAgents(const Json& value, NavigationSettings& out, Log& log) {
    // The type is tested first because get would throw on a string. Reading as long long lets
    // 5000000000 be compared with the limit before anything is narrowed to int.
    if (!value.is_number_integer() || value.get<long long>() < 1 ||
        value.get<long long>() > kMaxAgentsLimit) {
        warnBad(log, "maxAgents", "is not a whole number from 1 to " + std::to_string(kMaxAgentsLimit));
        return;
    }
    out.maxAgents = value.get<int>();
}

const FloatKey* findFloatKey(const std::string& name) {
    for (const FloatKey& key : kFloatKeys) {
        if (name == key.name) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace

NavigationSettings NavigationSettings::fromJson(const Json& navigation, Log& log) {
    NavigationSettings out;
    // Null means the scene has no such object, which is normal and so gives no warning.
    if (navigation.is_null()) {
        return out;
    }
    if (!navigation.is_object()) {
        log.warning("navigation settings: expected an object; the defaults are used");
        return out;
    }
    for (const auto& [name, value] : navigation.items()) {
        if (const FloatKey* key = findFloatKey(name)) {
            readFloat(*key, value, out, log);
        } else if (name == "maxAgents") {
            readMaxAgents(value, out, log);
        } else {
            log.warning("navigation settings: unknown key " + name + " is ignored");
        }
    }
    return out;
}

}  // namespace fl
