#pragma once

#include <string>
#include <string_view>

#include "core/GameMode.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

class PreferenceStore;

// The registry of the saved game state: key names and accessors over the preference store. The
// accessors are class-wide and work in every scene; the component only keeps its object across loads.
class GameConfiguration : public Component {
  public:
    static constexpr const char* kTypeName = "GameConfiguration";

    static inline const std::string CashKey = "Cash";
    static inline const std::string SelectedItemKey = "SelectedItem";
    static inline const std::string CompletedLevelsKey = "CompletedLevels";
    static inline const std::string SelectedEnvironmentKey = "SelectedEnvironment";
    static inline const std::string SelectedLevelKey = "Level_Num";
    static inline const std::string CompleteLevelKey = "Complete_Level";
    static inline const std::string UnlockedEnvironmentKey = "UnlockedEnvironment";
    static inline const std::string OnceEnvironmentKey = "OnceEnvironment";
    static inline const std::string SoundKey = "SoundKey";
    static inline const std::string MusicKey = "MusicKey";
    static inline const std::string isPlayedFirstTimeKey = "isPlayedFirstTimeKey";
    static inline const std::string IsMainMenu = "IsMainMenu";
    static inline const std::string IsItemSelection = "IsItemSelection";
    static inline const std::string VideoCount = "VideoCount";
    static inline const std::string IsTragetAssistOn = "IsTargetAssistOn";
    static inline const std::string KEY_FREE_CLAIM_1000 = "FREE_CLAIM_1000";
    static inline const std::string KEY_GRENADE = "TotalGernades";
    static inline const std::string KEY_MEDIKIT = "TotalMedicKits";
    static inline const std::string KEY_MODE = "SelectMode";
    static inline const std::string KEY_ITEM_UNLOCKED = "ItemUnlocked_";
    static inline const std::string KEY_ITEM_LVL_NUMBER = "_LvlNumber_";
    static inline const std::string KEY_TEAM_MEMBER = "TeamMember";
    static inline const std::string autoFirePref = "AutoFire";
    // The weapon the shop last selected, brought out first in a mission.
    static constexpr const char* kSelectedGunKey = "Selected_Gun";
    // Keys the game's screens keep beside the registry's own.
    static inline const std::string KEY_isSoundON = "isSoundON";
    static inline const std::string KEY_isMusicON = "isMusicON";
    static inline const std::string InfiniteModeKey = "InfiniteMode";
    static inline const std::string CombatValueKey = "CombatValue";
    static inline const std::string PriceIndexKey = "PriceIndex";
    static inline const std::string SelectedGunKey = "Selected_Gun";
    static inline const std::string RatedKey = "rated";
    static inline const std::string OnlyOnceKey = "OnlyOnce";
    // The endless mode's bests: "Once" is 1 after the first endless result.
    static inline const std::string EndlessOnceKey = "Once";
    static inline const std::string PreviousEnemyKillsKey = "PreviousEnemyKills";
    static inline const std::string PreviousFlagCapturedKey = "PreviousFlagCaptured";
    // The daily rewards: the day claimed last, when, and the developer's clock offset in hours.
    static inline const std::string LastRewardKey = "LastReward";
    static inline const std::string LastRewardTimeKey = "LastRewardTime";
    static inline const std::string DebugTimeKey = "DebugTime";

    void onCreated() override;

    // Per-environment keys: the environment number in plain decimal.
    static std::string selectedLevelKey(int env);
    static std::string completeLevelKey(int env);
    static std::string unlockedEnvironmentKey(int env);
    static std::string onceEnvironmentKey(int env);
    // Per-item keys of the talent and weapon shops: "ItemUnlocked_" + item, and that + "_LvlNumber_".
    static std::string itemUnlockedKey(int item);
    static std::string itemLevelKey(int item);

    static void SetIntegerKeyValue(std::string_view key, int val);
    static int GetIntegerKeyValue(std::string_view key, int val);
    static void SetStringKeyValue(std::string_view key, std::string_view val);
    static std::string GetStringKeyValue(std::string_view key);
    static void SetFloatKeyValue(std::string_view key, float val);
    static float GetFloatKeyValue(std::string_view key);

    // The saved game mode; a stored number no mode has reads as the missions.
    static void SetGameMode(GameMode mode);
    static GameMode GetGameMode();
    // The stored mode number as the menus keep it (any value but 0 lists the second mode's levels).
    static void SetModeNumber(int mode);
    static int GetModeNumber();

    // The sound-effect and music switches: 1 on, anything else off, absent on.
    static bool isSoundON();
    static bool isMusicON();
    static void setSoundValue(int value);
    static void setMusicValue(int value);

    // "Yes" for the endless mode, "No" for a mission, empty before the mode panel was first used.
    static void SetInfiniteMode(std::string_view value);
    static std::string GetInfiniteMode();
    static int GetCombatValue();
    // "rated": 1 once the player was sent to the store; a value of another type is logged and reads as
    // not rated, so the rating is asked again rather than never.
    static bool IsRated();
    static void SetRated();
    static bool IsPrivacyAccepted();
    static void SetPrivacyAccepted();
    static int GetTeamMember();
    static bool IsItemUnlocked(int item);
    static int GetItemLevel(int item);

    // The single-list level flow: its completed count and its bare "Level_Num" level.
    static void SetCompletedLevels(int count);
    static int GetCompletedLevels();
    static void SetBareLevel(int level);
    static int GetBareLevel();

    static void SetAutoFire(int val);
    static int GetAutoFirePref();
    static void setTotalCash(int value);
    static int getTotalCash();
    static void SetSelectedEnvironment(int index);
    static int GetSelectedEnvironment();
    static void SetSelectedLevel(int lvl);
    static int GetSelectedLevel();
    static void SetSelectedLevel(int Env, int lvl);
    static int GetSelectedLevel(int Env);
    static void SetCompleteLevel(int lvl);
    static int GetCompleteLevel();
    static void SetCompleteLevel(int Env, int lvl);
    static int GetCompleteLevel(int Env);
    // The open level count as the level buttons read it: an absent count opens the first level.
    static int GetOpenLevelButtons(int Env);
    static void SetUnlockedEnvironment(int Env, int value);
    static bool IsEnvironmentUnlocked(int Env);
    static void SetOnceEnvironment(int Env, int value);
    static int GetFirstTimePlay();
    static void SetFirstTimePlay();

    // Settings panels and the sound switches.
    static inline const std::string touchSmoothsKey = "touchsmooths";
    static constexpr float kTouchSmoothsDefault = 0.6f;
    static constexpr float kTouchSmoothsMax = 3.0f;

    static bool HasKey(std::string_view key);
    // Whether `name` is, or is shaped like, a key the game keeps its own state under: a table whose entries
    // are saved under their names (weapons, squad members) must not reuse one.
    static bool IsGameKey(std::string_view name);
    // An integer switch: absent reads as `val`; a value of another type is logged and reads as 0, so a
    // damaged switch leaves its feature off rather than guessing.
    static int GetSwitchValue(std::string_view key, int val);
    // A count of things owned (grenades, medkits, a day number): absent reads as 0; another type or a
    // value below 0 reads as 0, and is logged unless read `Quietly` (by a label that reads it every frame).
    enum class Faults { Logged, Quietly };
    static int GetCountValue(std::string_view key, Faults faults = Faults::Logged);
    // A real number: absent reads as `val`; another type or a value that is not a number is logged and
    // reads as `val`.
    static float GetFloatKeyValue(std::string_view key, float val);
    // The look's touch smoothing, kept within what the sliders can set (0 to 3).
    static float GetTouchSmooths();
};

}  // namespace fl
