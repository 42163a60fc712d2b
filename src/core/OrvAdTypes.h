#pragma once

#include <string_view>

namespace fl {

// The advert networks a placement can list, with the numbers the configuration uses.
enum class AdNetworkName {
    NONE = -1,
    ADMOB = 0,
    UNITY = 1,
    ORVADS = 2,
    APPLOVIN = 3,
    FACEBOOK = 4,
    IRONSOURCE = 5,
    VUNGLE = 6,
    MOPUB = 7,
};

enum class BannerPosition { NONE = -1, Top = 0, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class BannerSize { NONE = -1, Banner = 1, MediumRectangle, IABBanner, Leaderboard, SmartBanner };

// Member names, as log lines spell them ("ADMOB", "BottomLeft"); "NONE" for anything else.
std::string_view adNetworkNameText(AdNetworkName network);
std::string_view bannerPositionText(BannerPosition position);

}  // namespace fl
