#include "core/GameConfiguration.h"

#include "platform/Engine.h"

namespace fl {

namespace {

// With no engine running there is no store: reads give their defaults and writes go nowhere.
PreferenceStore* store() {
    Engine* engine = Engine::current();
    return engine != nullptr ? &engine->store() : nullptr;
}

}  // namespace

void GameConfiguration::onCreated() {
    gameObject().surviveSceneLoads();
}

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

void GameConfiguration::SetIntegerKeyValue(std::string_view key, int val) {
    if (PreferenceStore* s = store()) {
        s->setInt(key, val);
    }
}

int GameConfiguration::GetIntegerKeyValue(std::string_view key, int val) {
    const PreferenceStore* s = store();
    return s != nullptr ? s->getInt(key, val) : val;
}

void GameConfiguration::SetStringKeyValue(std::string_view key, std::string_view val) {
    if (PreferenceStore* s = store()) {
        s->setString(key, val);
    }
}

std::string GameConfiguration::GetStringKeyValue(std::string_view key) {
    const PreferenceStore* s = store();
    return s != nullptr ? s->getString(key, " ") : std::string(" ");
}

void GameConfiguration::SetFloatKeyValue(std::string_view key, float val) {
    if (PreferenceStore* s = store()) {
        s->setFloat(key, val);
    }
}

float GameConfiguration::GetFloatKeyValue(std::string_view key) {
    const PreferenceStore* s = store();
    return s != nullptr ? s->getFloat(key, 0.0f) : 0.0f;
}

void GameConfiguration::SetGameMode(GameMode mode) {
    SetIntegerKeyValue(KEY_MODE, static_cast<int>(mode));
}

GameMode GameConfiguration::GetGameMode() {
    const int stored = GetIntegerKeyValue(KEY_MODE, 0);
    if (const std::optional<GameMode> mode = gameModeFromInt(stored)) {
        return *mode;
    }
    if (Engine* engine = Engine::current()) {
        engine->log().warning("GameConfiguration: saved mode " + std::to_string(stored) +
                              " is no game mode; the missions are played");
    }
    return GameMode::Missions;
}

void GameConfiguration::SetAutoFire(int val) {
    SetIntegerKeyValue(autoFirePref, val);
}
int GameConfiguration::GetAutoFirePref() {
    return GetIntegerKeyValue(autoFirePref, 1);
}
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

void GameConfiguration::SetUnlockedEnvironment(int Env, int value) {
    SetIntegerKeyValue(unlockedEnvironmentKey(Env), value);
}

void GameConfiguration::SetOnceEnvironment(int Env, int value) {
    SetIntegerKeyValue(onceEnvironmentKey(Env), value);
}

int GameConfiguration::GetFirstTimePlay() {
    return GetIntegerKeyValue(isPlayedFirstTimeKey, 0);
}

void GameConfiguration::SetFirstTimePlay() {
    if (GetFirstTimePlay() != 0) {
        return;
    }
    SetIntegerKeyValue(isPlayedFirstTimeKey, 1);
    SetCompleteLevel(0, 1);
    SetUnlockedEnvironment(0, 1);
    SetOnceEnvironment(0, 1);
}

}  // namespace fl
