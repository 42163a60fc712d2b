#pragma once

#include <optional>
#include <string_view>

namespace fl {

// The advert placements the game asks for, with the numbers the ads configuration uses.
enum class PlaceholderName {
    NONE = -1,
    MainMenuPlay = 0,
    LvlSelectNext,
    ItemSelectNext,
    GamePlayComplete,
    GamePlayFail,
    SettingsBtn,
    HomeBtn,
    RetryBtn,
    PauseBtn,
    Location1,
    Location2,
    Location3,
    Location4,
    MainMenuRewarded,
    LvlSelectionRewarded,
    ItemSelectionRewarded,
    LvlRetryRewarded,
    RewardedLocation1,
    RewardedLocation2,
    RewardedLocation3,
};

// The placement's name as the configuration spells it; "NONE" for none.
std::string_view placeholderNameText(PlaceholderName placement);
// The placement a configuration key names (exact, case-sensitive); NONE for any other text.
PlaceholderName placeholderNameFromText(std::string_view text);

}  // namespace fl
