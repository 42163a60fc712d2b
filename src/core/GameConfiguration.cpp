/*
 * Keeps the player's progress and options as named values in the running engine's preference
 * store. The typed getters and setters at the top fetch that store anew at each call, and the
 * named ones below them mostly just add a key and a default. Values kept per environment or item
 * get a key with the number built in. The checked readers near the end also look at what kind of
 * value was saved, and IsGameKey recognises the names this class uses, so it has to follow any
 * change to the key builders.
 */
#include "core/GameConfiguration.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "platform/Engine.h"

namespace fl {

namespace {

// With no engine running there is no store: reads give their defaults and a write is reported as lost.
PreferenceStore* store() {
    Engine* engine = Engine::current();
    return engine != nullptr ? &engine->store() : nullptr;
}

// With no engine there is no log either, and the line is dropped.
void warn(const std::string& line) {
    if (Engine* engine = Engine::current()) {
        engine->log().warning(line);
    }
}

// Writes to stderr because the log belongs to the engine, which is what is missing here. The key
// is printed with its length, as a string_view need not end in a null character.
PreferenceStore* storeForWrite(std::string_view key) {
    PreferenceStore* s = store();
    if (s == nullptr) {
        std::fprintf(stderr, "GameConfiguration: no store is open; \"%.*s\" is not saved\n",
                     static_cast<int>(key.size()), key.data());
    }
    return s;
}

}  // namespace

void GameConfiguration::onCreated() {
    gameObject().surviveSceneLoads();
}

// The environment's number comes before the name for the two level keys and after it for the other
// numbered keys: environment 2 gives "2" followed by SelectedLevelKey. Saved values are found by
// these exact texts, so changing the form loses what players have saved, and the patterns in
// IsGameKey must match it.
std::string GameConfiguration::selectedLevelKey(int env) {
    return std::to_string(env) + SelectedLevelKey;
}
std::string GameConfiguration::completeLevelKey(int env) {
    return std::to_string(env) + CompleteLevelKey;
}
std::string GameConfiguration::unlockedEnvironmentKey(int env) {
    return UnlockedEnvironmentKey + std::to_string(env);
}
std::string GameConfiguration::onceEnvironmentKey(int env) {
    return OnceEnvironmentKey + std::to_string(env);
}
std::string GameConfiguration::itemUnlockedKey(int item) {
    return KEY_ITEM_UNLOCKED + std::to_string(item);
}
// Built on the item's unlock key, so a change to that one moves the saved levels as well.
std::string GameConfiguration::itemLevelKey(int item) {
    return itemUnlockedKey(item) + KEY_ITEM_LVL_NUMBER;
}

void GameConfiguration::SetIntegerKeyValue(std::string_view key, int val) {
    if (PreferenceStore* s = storeForWrite(key)) {
        s->setInt(key, val);
    }
}

int GameConfiguration::GetIntegerKeyValue(std::string_view key, int val) {
    const PreferenceStore* s = store();
    return s != nullptr ? s->getInt(key, val) : val;
}

void GameConfiguration::SetStringKeyValue(std::string_view key, std::string_view val) {
    if (PreferenceStore* s = storeForWrite(key)) {
        s->setString(key, val);
    }
}

// A key that was not saved reads as a single space, not as empty text, so testing the result with
// empty() does not tell that it is missing.
std::string GameConfiguration::GetStringKeyValue(std::string_view key) {
    const PreferenceStore* s = store();
    return s != nullptr ? s->getString(key, " ") : std::string(" ");
}

void GameConfiguration::SetFloatKeyValue(std::string_view key, float val) {
    if (PreferenceStore* s = storeForWrite(key)) {
        s->setFloat(key, val);
    }
}

float GameConfiguration::GetFloatKeyValue(std::string_view key) {
    const PreferenceStore* s = store();
    return s != nullptr ? s->getFloat(key, 0.0f) : 0.0f;
}

void GameConfiguration::SetGameMode(GameMode mode) {
    SetModeNumber(static_cast<int>(mode));
}

// Stores any number unchecked; GetGameMode does the checking when it reads the mode back.
void GameConfiguration::SetModeNumber(int mode) {
    SetIntegerKeyValue(KEY_MODE, mode);
}

int GameConfiguration::GetModeNumber() {
    return GetIntegerKeyValue(KEY_MODE, 0);
}

// A saved number that is no mode is played as the missions but left in the store, so the warning
// comes again at each call until a valid mode is saved.
GameMode GameConfiguration::GetGameMode() {
    const int stored = GetModeNumber();
    if (const std::optional<GameMode> mode = gameModeFromInt(stored)) {
        return *mode;
    }
    if (Engine* engine = Engine::current()) {
        engine->log().warning("GameConfiguration: saved mode " + std::to_string(stored) +
                              " is no game mode; the missions are played");
    }
    return GameMode::Missions;
}

// On until the player switches it off, as a missing key reads as 1. Just the value 1 counts as on:
// a saved 2 reads as off.
bool GameConfiguration::isSoundON() {
    return GetIntegerKeyValue(KEY_isSoundON, 1) == 1;
}
bool GameConfiguration::isMusicON() {
    return GetIntegerKeyValue(KEY_isMusicON, 1) == 1;
}
void GameConfiguration::setSoundValue(int value) {
    SetIntegerKeyValue(KEY_isSoundON, value);
}
void GameConfiguration::setMusicValue(int value) {
    SetIntegerKeyValue(KEY_isMusicON, value);
}

void GameConfiguration::SetInfiniteMode(std::string_view value) {
    SetStringKeyValue(InfiniteModeKey, value);
}
// Asks the store directly because GetStringKeyValue would give a space for a missing key; here it
// gives empty text.
std::string GameConfiguration::GetInfiniteMode() {
    const PreferenceStore* s = store();
    return s != nullptr ? s->getString(InfiniteModeKey, "") : std::string();
}
int GameConfiguration::GetCombatValue() {
    return GetIntegerKeyValue(CombatValueKey, 0);
}
// Read as a switch, so a saved value that is no whole number counts as not rated, with a warning,
// and any number but 0 counts as rated.
bool GameConfiguration::IsRated() {
    return GetSwitchValue(RatedKey, 0) != 0;
}
void GameConfiguration::SetRated() {
    SetIntegerKeyValue(RatedKey, 1);
}
bool GameConfiguration::IsPrivacyAccepted() {
    return GetIntegerKeyValue(OnlyOnceKey, 0) == 1;
}
void GameConfiguration::SetPrivacyAccepted() {
    SetIntegerKeyValue(OnlyOnceKey, 1);
}
int GameConfiguration::GetTeamMember() {
    return GetIntegerKeyValue(KEY_TEAM_MEMBER, 0);
}
bool GameConfiguration::IsItemUnlocked(int item) {
    return GetIntegerKeyValue(itemUnlockedKey(item), 0) == 1;
}
int GameConfiguration::GetItemLevel(int item) {
    return GetIntegerKeyValue(itemLevelKey(item), 0);
}

void GameConfiguration::SetCompletedLevels(int count) {
    SetIntegerKeyValue(CompletedLevelsKey, count);
}
int GameConfiguration::GetCompletedLevels() {
    return GetIntegerKeyValue(CompletedLevelsKey, 0);
}
// Uses SelectedLevelKey with no environment number. This is a separate entry from the ones
// selectedLevelKey builds, so writing one leaves the others as they were.
void GameConfiguration::SetBareLevel(int level) {
    SetIntegerKeyValue(SelectedLevelKey, level);
}
int GameConfiguration::GetBareLevel() {
    return GetIntegerKeyValue(SelectedLevelKey, 0);
}

void GameConfiguration::SetAutoFire(int val) {
    SetIntegerKeyValue(autoFirePref, val);
}
int GameConfiguration::GetAutoFirePref() {
    return GetIntegerKeyValue(autoFirePref, 1);
}
// Replaces the total and does not add to it: a caller that pays out 50 on top of 200 has to read
// the 200 first and pass 250.
void GameConfiguration::setTotalCash(int value) {
    SetIntegerKeyValue(CashKey, value);
}
int GameConfiguration::getTotalCash() {
    return GetIntegerKeyValue(CashKey, 0);
}
void GameConfiguration::SetSelectedEnvironment(int index) {
    SetIntegerKeyValue(SelectedEnvironmentKey, index);
}
int GameConfiguration::GetSelectedEnvironment() {
    return GetIntegerKeyValue(SelectedEnvironmentKey, 0);
}

// Works on the environment selected at the moment of the call, so SetSelectedEnvironment has to
// come first when both change; otherwise the level is saved for the previous environment.
void GameConfiguration::SetSelectedLevel(int lvl) {
    SetSelectedLevel(GetSelectedEnvironment(), lvl);
}
int GameConfiguration::GetSelectedLevel() {
    return GetSelectedLevel(GetSelectedEnvironment());
}
void GameConfiguration::SetSelectedLevel(int Env, int lvl) {
    SetIntegerKeyValue(selectedLevelKey(Env), lvl);
}
int GameConfiguration::GetSelectedLevel(int Env) {
    return GetIntegerKeyValue(selectedLevelKey(Env), 0);
}

// Saves the count as given, even when it is lower than the one already saved; a caller replaying
// an early level must compare first to keep the progress.
void GameConfiguration::SetCompleteLevel(int lvl) {
    SetCompleteLevel(GetSelectedEnvironment(), lvl);
}
int GameConfiguration::GetCompleteLevel() {
    return GetCompleteLevel(GetSelectedEnvironment());
}
void GameConfiguration::SetCompleteLevel(int Env, int lvl) {
    SetIntegerKeyValue(completeLevelKey(Env), lvl);
}
int GameConfiguration::GetCompleteLevel(int Env) {
    return GetIntegerKeyValue(completeLevelKey(Env), 0);
}
// Reads the same entry as GetCompleteLevel but with 1 for a missing key, so an environment never
// played has one open level and no completed one. Once a value is saved, both return it, a saved 0
// included.
int GameConfiguration::GetOpenLevelButtons(int Env) {
    return GetIntegerKeyValue(completeLevelKey(Env), 1);
}

void GameConfiguration::SetUnlockedEnvironment(int Env, int value) {
    SetIntegerKeyValue(unlockedEnvironmentKey(Env), value);
}

// Any number but 0 unlocks an environment, unlike IsItemUnlocked, which wants exactly 1: a saved 2
// opens the environment but not the item.
bool GameConfiguration::IsEnvironmentUnlocked(int Env) {
    return GetIntegerKeyValue(unlockedEnvironmentKey(Env), 0) != 0;
}

void GameConfiguration::SetOnceEnvironment(int Env, int value) {
    SetIntegerKeyValue(onceEnvironmentKey(Env), value);
}

int GameConfiguration::GetFirstTimePlay() {
    return GetIntegerKeyValue(isPlayedFirstTimeKey, 0);
}

// Sets up a new player's progress: environment 0 is unlocked, with its level value at 1. The flag
// makes later calls return at once; without it, each call would put environment 0 back to level 1
// and lose what the player had reached since.
void GameConfiguration::SetFirstTimePlay() {
    if (GetFirstTimePlay() != 0) {
        return;
    }
    SetIntegerKeyValue(isPlayedFirstTimeKey, 1);
    SetCompleteLevel(0, 1);
    SetUnlockedEnvironment(0, 1);
    SetOnceEnvironment(0, 1);
}

namespace {

// The empty text is refused separately because all_of is true for it. The cast matters for bytes
// above 127, which may be negative as char, and isdigit is undefined for those.
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// `name` is `prefix` + a number + `suffix`.
bool numbered(std::string_view name, std::string_view prefix, std::string_view suffix) {
    // The length is compared first: it asks for at least one character between the two parts and
    // keeps the subtraction below from wrapping round when the name is shorter than both together.
    // A minus sign is no digit, so a key built from -1 is not recognised.
    return name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) &&
           name.ends_with(suffix) &&
           allDigits(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
}

}  // namespace

// Tells whether a saved name is one of the game's own, either a fixed key or a numbered one. A key
// added to the class is unknown here until it is added to the list, or to the patterns at the end
// if it carries a number.
bool GameConfiguration::IsGameKey(std::string_view name) {
    using C = GameConfiguration;
    // Holds the addresses of the keys, so no string is copied for a call.
    const std::initializer_list<const std::string*> fixed = {&C::CashKey,
                                                             &C::SelectedItemKey,
                                                             &C::CompletedLevelsKey,
                                                             &C::SelectedEnvironmentKey,
                                                             &C::SelectedLevelKey,
                                                             &C::CompleteLevelKey,
                                                             &C::UnlockedEnvironmentKey,
                                                             &C::OnceEnvironmentKey,
                                                             &C::SoundKey,
                                                             &C::MusicKey,
                                                             &C::isPlayedFirstTimeKey,
                                                             &C::IsMainMenu,
                                                             &C::IsItemSelection,
                                                             &C::VideoCount,
                                                             &C::IsTragetAssistOn,
                                                             &C::KEY_FREE_CLAIM_1000,
                                                             &C::KEY_GRENADE,
                                                             &C::KEY_MEDIKIT,
                                                             &C::KEY_MODE,
                                                             &C::KEY_ITEM_UNLOCKED,
                                                             &C::KEY_ITEM_LVL_NUMBER,
                                                             &C::KEY_TEAM_MEMBER,
                                                             &C::autoFirePref,
                                                             &C::KEY_isSoundON,
                                                             &C::KEY_isMusicON,
                                                             &C::InfiniteModeKey,
                                                             &C::CombatValueKey,
                                                             &C::PriceIndexKey,
                                                             &C::SelectedGunKey,
                                                             &C::RatedKey,
                                                             &C::OnlyOnceKey,
                                                             &C::EndlessOnceKey,
                                                             &C::PreviousEnemyKillsKey,
                                                             &C::PreviousFlagCapturedKey,
                                                             &C::LastRewardKey,
                                                             &C::LastRewardTimeKey,
                                                             &C::DebugTimeKey,
                                                             &C::touchSmoothsKey};
    if (std::any_of(fixed.begin(), fixed.end(), [&](const std::string* key) { return *key == name; })) {
        return true;
    }
    // One pattern for each key builder above. The item prefix is tried twice, as itemLevelKey puts
    // KEY_ITEM_LVL_NUMBER after the digits and itemUnlockedKey ends with them.
    return numbered(name, "", SelectedLevelKey) || numbered(name, "", CompleteLevelKey) ||
           numbered(name, UnlockedEnvironmentKey, "") || numbered(name, OnceEnvironmentKey, "") ||
           numbered(name, KEY_ITEM_UNLOCKED, "") || numbered(name, KEY_ITEM_UNLOCKED, KEY_ITEM_LVL_NUMBER);
}

bool GameConfiguration::HasKey(std::string_view key) {
    const PreferenceStore* s = store();
    return s != nullptr && s->hasKey(key);
}

// The default is for a missing key alone. A value of the wrong kind reads as off even when the
// default is on: with 1 as the default, no entry gives 1 and a saved text gives 0.
int GameConfiguration::GetSwitchValue(std::string_view key, int val) {
    const PreferenceStore* s = store();
    if (s == nullptr || !s->hasKey(key)) {
        return val;
    }
    if (!s->holdsInt(key)) {
        warn("Saved setting " + std::string(key) + " is not a whole number; it reads as off");
        return 0;
    }
    return s->getInt(key, val);
}

// Gives 0 for a missing key, a value of the wrong kind or a negative number, so callers can count
// on 0 or more. The `faults` argument decides just whether the last two are logged: a saved -3
// gives 0 either way.
int GameConfiguration::GetCountValue(std::string_view key, Faults faults) {
    const PreferenceStore* s = store();
    if (s == nullptr || !s->hasKey(key)) {
        return 0;
    }
    const int stored = s->getInt(key, 0);
    if (!s->holdsInt(key) || stored < 0) {
        if (faults == Faults::Logged) {
            warn("Saved count " + std::string(key) + " is not a whole number of 0 or more; it reads as 0");
        }
        return 0;
    }
    return stored;
}

// Unlike the version without a default, this one checks the value's kind and turns away infinity
// and NaN, giving `val` and a warning for them. A missing key gives `val` silently.
float GameConfiguration::GetFloatKeyValue(std::string_view key, float val) {
    const PreferenceStore* s = store();
    if (s == nullptr || !s->hasKey(key)) {
        return val;
    }
    const float stored = s->getFloat(key, val);
    if (!s->holdsFloat(key) || !std::isfinite(stored)) {
        warn("Saved setting " + std::string(key) + " is not a number; it reads as " + std::to_string(val));
        return val;
    }
    return stored;
}

// Limits what was saved to the range from 0 to kTouchSmoothsMax at each read and leaves the store
// as it is. The reader has already replaced NaN, which clamp would let through because its
// comparisons with both limits are false.
float GameConfiguration::GetTouchSmooths() {
    return std::clamp(GetFloatKeyValue(touchSmoothsKey, kTouchSmoothsDefault), 0.0f, kTouchSmoothsMax);
}

}  // namespace fl
