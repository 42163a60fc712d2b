/*
 * Turns configuration texts into enumerations and back through small fixed tables. Reading a text
 * is a linear search for an exact match, and a miss gives a fixed default instead of an error.
 * Writing a text indexes an array by the enumerator's number and gives "NONE" outside it. Nothing
 * here keeps state, so calls may come in any order.
 */
#include "core/OrvUtils.h"

#include <array>
#include <utility>

namespace fl {

namespace {

// The spellings differ from those of adNetworkNameText, so its output does not read back: "ADMOB"
// finds no row here and becomes NONE. Keep the array's size equal to its rows, since a spare
// element would have an empty name and match an empty text.
constexpr std::array<std::pair<std::string_view, AdNetworkName>, 7> kNetworks = {{
    {"Admob", AdNetworkName::ADMOB},
    {"Unity", AdNetworkName::UNITY},
    {"OrvAds", AdNetworkName::ORVADS},
    {"Applovin", AdNetworkName::APPLOVIN},
    {"Facebook", AdNetworkName::FACEBOOK},
    {"IronSource", AdNetworkName::IRONSOURCE},
    {"Mopub", AdNetworkName::MOPUB},
}};

// "Center", which bannerPositionText can give, has no row, so it reads back as Top.
constexpr std::array<std::pair<std::string_view, BannerPosition>, 6> kPositions = {{
    {"TopCentre", BannerPosition::Top},
    {"BottomCentre", BannerPosition::Bottom},
    {"TopLeft", BannerPosition::TopLeft},
    {"TopRight", BannerPosition::TopRight},
    {"BottomLeft", BannerPosition::BottomLeft},
    {"BottomRight", BannerPosition::BottomRight},
}};

}  // namespace

std::string_view adNetworkNameText(AdNetworkName network) {
    // The order must follow the enumerators' numbers, because the number is the index.
    static constexpr std::array<std::string_view, 8> kNames = {"ADMOB",    "UNITY",      "ORVADS", "APPLOVIN",
                                                               "FACEBOOK", "IRONSOURCE", "VUNGLE", "MOPUB"};
    // The lower bound is tested while the index is still signed; cast first, -1 would become a
    // huge index.
    const int index = static_cast<int>(network);
    return index >= 0 && index < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(index)]
                                                                 : "NONE";
}

std::string_view bannerPositionText(BannerPosition position) {
    static constexpr std::array<std::string_view, 7> kNames = {
        "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
    const int index = static_cast<int>(position);
    return index >= 0 && index < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(index)]
                                                                 : "NONE";
}

std::string OrvUtils::GetDomainStringFromEnum(DomainName domainName, const FrameworkSettings& settings) {
    return settings.baseUrl(domainName);
}

AdNetworkName OrvUtils::GetNetworkNameEnumFromString(std::string_view text) {
    for (const auto& [name, network] : kNetworks) {
        if (name == text) {
            return network;
        }
    }
    return AdNetworkName::NONE;
}

PlaceholderName OrvUtils::GetPlaceholderNameEnumFromString(std::string_view text) {
    return placeholderNameFromText(text);
}

BannerPosition OrvUtils::GetBannerPositionEnumFromString(std::string_view text) {
    for (const auto& [name, position] : kPositions) {
        if (name == text) {
            return position;
        }
    }
    return BannerPosition::Top;
}

BannerSize OrvUtils::GetBannerSizeEnumFromString(std::string_view) {
    return BannerSize::Banner;
}

int OrvUtils::GetAdmobBannerPosFromOrvBannerPos(BannerPosition position) {
    // By the table in bannerPositionText, TopLeft is 2 and passes through, while Center is 6, past
    // BottomRight at 5, and gives 3.
    const int value = static_cast<int>(position);
    return value >= 0 && value <= static_cast<int>(BannerPosition::BottomRight) ? value : 3;
}

}  // namespace fl
