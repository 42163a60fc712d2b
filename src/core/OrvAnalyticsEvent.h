#pragma once

#include <cstdint>
#include <string>

namespace fl {

// The countable moments the game reports by member rather than by text. Value 25 is not a member.
enum class OrvAnalyticsEvent : std::int32_t {
    DomainName = 0,
    VersionNo = 1,
    GameLaunch = 2,
    PlayBtn = 3,
    SettingsBtn = 4,
    RateUsBtn = 5,
    RateUsInGame = 6,
    RateUsYes = 7,
    RateUsNo = 8,
    MoreGamesBtn = 9,
    ExitBtn = 10,
    HelpBtn = 11,
    ShopOpen = 12,
    WatchVideoUnlockLvl = 13,
    WatchVideoEarnCoins = 14,
    PlayerPurchased = 15,
    PlayerSelect = 16,
    VehiclePurchased = 17,
    VehicleSelect = 18,
    WeaponPurchased = 19,
    WeaponSelect = 20,
    ToolPurchased = 21,
    ToolSelect = 22,
    ItemPurchased = 23,
    ItemSelect = 24,
    LevelPlay = 26,
    LevelFailed = 27,
    LevelComplete = 28,
    GameModeSelected = 29,
    OnApplicationPause = 30,
    OnApplicationResume = 31,
    OnApplicationQuit = 32,
};

// The event text of a member; `number` fills the members that carry one and is ignored by the others.
// A value that is no member gives "unrecognized".
std::string getStringFromEventType(OrvAnalyticsEvent event, std::int64_t number);

}  // namespace fl
