/*
 * Maps each analytics event to its fixed text, or to a text built around a number. The switch
 * picks the wording and the numbered helper joins the pieces, so nothing is stored between calls.
 */
#include "core/OrvAnalyticsEvent.h"

namespace fl {

namespace {

// Wrapping head in a std::string first makes each + a string concatenation; a bare const char*
// plus an integer would be pointer arithmetic. The number is written in plain decimal without
// padding or a range check, so 0 and negative values go into the text as they are.
std::string numbered(const char* head, std::int64_t number, const char* tail) {
    return std::string(head) + std::to_string(number) + tail;
}

}  // namespace

std::string getStringFromEventType(OrvAnalyticsEvent event, std::int64_t number) {
    using E = OrvAnalyticsEvent;
    // The texts are written out by hand and do not follow from the member names: PlayBtn gives
    // "play-btn-click", while GameLaunch keeps its own name. Renaming a member therefore leaves
    // its text unchanged.
    switch (event) {
        case E::DomainName:
            return "DomainName";
        case E::VersionNo:
            return "VersionNo";
        case E::GameLaunch:
            return "GameLaunch";
        case E::PlayBtn:
            return "play-btn-click";
        case E::SettingsBtn:
            return "settings-btn-click";
        case E::RateUsBtn:
            return "rateus-btn-click";
        case E::RateUsInGame:
            return "rateus-in-game";
        case E::RateUsYes:
            return "rateus-yes";
        case E::RateUsNo:
            return "rateus-no";
        case E::MoreGamesBtn:
            return "moregames-btn-click";
        case E::ExitBtn:
            return "exit-btn-click";
        case E::HelpBtn:
            return "help-ban-click";
        case E::ShopOpen:
            return "shop-open";
        case E::WatchVideoUnlockLvl:
            return "watch-video-UnlcokLVL";
        case E::WatchVideoEarnCoins:
            return "watch-video-EarnCoins";
        case E::PlayerPurchased:
            // For example, number 3 gives "player-3-purchased".
            return numbered("player-", number, "-purchased");
        case E::PlayerSelect:
            return numbered("player-", number, "-selected");
        case E::VehiclePurchased:
            return numbered("vehicle-", number, "-purchased");
        case E::VehicleSelect:
            return numbered("vehicle-", number, "-selected");
        case E::WeaponPurchased:
            return numbered("weapon-", number, "-purchased");
        case E::WeaponSelect:
            return numbered("weapon-", number, "-selected");
        case E::ToolPurchased:
            return numbered("tool-", number, "-purchased");
        case E::ToolSelect:
            return numbered("tool-", number, "-selected");
        case E::ItemPurchased:
            return numbered("item-", number, "-purchased");
        case E::ItemSelect:
            return numbered("item-", number, "-selected");
        case E::LevelPlay:
            return numbered("level-", number, "-play");
        case E::LevelFailed:
            return numbered("level-", number, "-failed");
        case E::LevelComplete:
            return numbered("level-", number, "-complete");
        case E::GameModeSelected:
            return numbered("gamemode-", number, "-selected");
        case E::OnApplicationPause:
            return "OnApplicationPause";
        case E::OnApplicationResume:
            return "OnApplicationResume";
        case E::OnApplicationQuit:
            return "OnApplicationQuit";
    }
    // Reached by a value cast from an integer that matches no case, such as 25, which the enum's
    // fixed underlying type can hold. A new member without a case would end here too.
    return "unrecognized";
}

}  // namespace fl
