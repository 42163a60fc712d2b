#pragma once

#include <string>
#include <string_view>

#include "core/DomainName.h"
#include "core/FrameworkSettings.h"
#include "core/OrvAdTypes.h"
#include "core/PlaceholderName.h"

namespace fl {

// The framework's pure helpers: the server address of a domain, and the texts of the configuration
// documents turned into their enumerations.
class OrvUtils {
  public:
    // The base address the settings give domains 1 … 4; "" otherwise.
    static std::string GetDomainStringFromEnum(DomainName domainName, const FrameworkSettings& settings);
    // "Admob", "Unity", "OrvAds", "Applovin", "Facebook", "IronSource", "Mopub"; anything else (even
    // "Vungle") is NONE.
    static AdNetworkName GetNetworkNameEnumFromString(std::string_view text);
    static PlaceholderName GetPlaceholderNameEnumFromString(std::string_view text);
    // "BottomCentre", "TopLeft", "TopRight", "BottomLeft", "BottomRight"; anything else is Top.
    static BannerPosition GetBannerPositionEnumFromString(std::string_view text);
    // Every text is a plain banner.
    static BannerSize GetBannerSizeEnumFromString(std::string_view text);
    // The same number for Top … BottomRight; top right (3) for anything else.
    static int GetAdmobBannerPosFromOrvBannerPos(BannerPosition position);
};

}  // namespace fl
