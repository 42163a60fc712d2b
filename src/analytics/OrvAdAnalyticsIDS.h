#pragma once

#include <string>
#include <tuple>

#include "platform/scene/RecordFields.h"

namespace fl {

// The analytics service's identifiers: its application key (empty: nothing is sent) and a second
// identifier the document carries but nothing uses.
struct OrvAdAnalyticsIDS {
    std::string _FlurryID;
    std::string _OneSignalID;

    static auto recordFields() {
        return std::make_tuple(recordField("_FlurryID", &OrvAdAnalyticsIDS::_FlurryID),
                               recordField("_OneSignalID", &OrvAdAnalyticsIDS::_OneSignalID));
    }
};

}  // namespace fl
