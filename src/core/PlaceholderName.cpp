/*
 * Converts advert placements to their configuration names and back through one table, where a
 * name's position is the placement's number.
 */
#include "core/PlaceholderName.h"

#include <array>

namespace fl {

namespace {

// The order must follow the enum: MainMenuPlay at 0, Location1 at 9, RewardedLocation3 at 19.
constexpr std::array<std::string_view, 20> kNames = {
    "MainMenuPlay",
    "LvlSelectNext",
    "ItemSelectNext",
    "GamePlayComplete",
    "GamePlayFail",
    "SettingsBtn",
    "HomeBtn",
    "RetryBtn",
    "PauseBtn",
    "Location1",
    "Location2",
    "Location3",
    "Location4",
    "MainMenuRewarded",
    "LvlSelectionRewarded",
    "ItemSelectionRewarded",
    "LvlRetryRewarded",
    "RewardedLocation1",
    "RewardedLocation2",
    "RewardedLocation3",
};

}  // namespace

std::string_view placeholderNameText(PlaceholderName placement) {
    const int index = static_cast<int>(placement);
    // NONE is -1, so it is caught here before the cast to an unsigned index could make it huge.
    if (index < 0 || index >= static_cast<int>(kNames.size())) {
        return "NONE";
    }
    return kNames[static_cast<std::size_t>(index)];
}

PlaceholderName placeholderNameFromText(std::string_view text) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == text) {
            return static_cast<PlaceholderName>(i);
        }
    }
    return PlaceholderName::NONE;
}

}  // namespace fl
