#pragma once

#include <string>
#include <vector>

#include "core/OrvAdTypes.h"
#include "core/PlaceholderName.h"

namespace fl {

// The configuration records the ads document fills, held by the ads manager. A new document replaces them
// whole.

struct OrvAdNetworkIDS {
    std::string _admobAppID, _admobBannerID, _admobInterstitialID, _admobRewardedID;
    std::string _unityAppID;
    std::string _fbBannerID, _fbInterID, _fbRewardedID;
    std::string _ISAPPID;
    std::string _AppLovinSDKKey;
    std::string _VungleAppID;
    std::string _MopubBannerID, _MopubInterstitialID, _MopubRewardedID;
};

struct PlaceHolder {
    PlaceholderName _placeholderName = PlaceholderName::NONE;
    std::vector<AdNetworkName> _adNetworkName;  // in priority order
};

struct OrvBannerMediation {
    bool _isEnabled = false;
    BannerPosition _position = BannerPosition::NONE;
    BannerSize _size = BannerSize::NONE;
    std::vector<AdNetworkName> _adNetworkName;
};

// Placements in document order; a placement listed twice is kept twice and the first one counts.
struct OrvInterstitialMediation {
    std::vector<PlaceHolder> _placeHolder;
};

struct OrvRewardedMediation {
    std::vector<PlaceHolder> _placeHolder;
};

struct OrvAdType {
    OrvBannerMediation _orvBannerMediation;
    OrvInterstitialMediation _orvInterstitialMediation;
    OrvRewardedMediation _orvRewardedMediation;
};

// The first placement of `list` named `name`, or null.
inline const PlaceHolder* findPlaceHolder(const std::vector<PlaceHolder>& list, PlaceholderName name) {
    for (const PlaceHolder& p : list) {
        if (p._placeholderName == name) {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace fl
