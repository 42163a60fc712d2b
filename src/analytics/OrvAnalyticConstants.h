#pragma once

namespace fl {

// The texts of the analytics document and of its packaged copy.
struct OrvAnalyticConstants {
    static constexpr const char* FILE_PATH_AnalyticData = "AnalyticsData";
    static constexpr const char* KEY_AnalyticsEnabled = "AnalyticsEnabled";
    static constexpr const char* KEY_DebugMode = "DebugMode";
    static constexpr const char* KEY_AnalyticsIDs = "AnalyticsIDs";
    static constexpr const char* KEY_FlurryID = "FlurryID";
    static constexpr const char* KEY_OneSignalID = "OneSignalID";
};

}  // namespace fl
