/*
 * Plays out one mission from the first spawn to the paid coins, with delayed routines doing the
 * spawning and the per-frame update running the clock. Starting picks the mode, environment and
 * level, places the player and launches the enemy and squad routines. From then on deaths drive
 * it: OnAIDie scores or counts the fallen soldier and starts a replacement routine, and
 * Check_If_All_Enemies_Dead then has to be called to turn an empty kill count into a win. A kill
 * win, an objective win and a failure settle through the same result texts and a payment that
 * happens once. GameStat holds the points and the outcome, while the kill count, clock and win
 * flag live here.
 */
#include "mission/MyNPCWaveManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/AnalyticsService.h"
#include "core/Faction.h"
#include "core/GameConfiguration.h"
#include "core/PlayerLook.h"
#include "core/SoldierOrders.h"
#include "core/SoundService.h"
#include "mission/EnemyCounter.h"
#include "mission/GameStat.h"
#include "mission/Mission.h"
#include "mission/NPCSpawnPoint.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

namespace {

// Waited at the head of every spawn routine, so replacements also arrive three seconds after the
// death that called for them, not only the opening soldiers.
constexpr float kFirstSpawnDelay = 3.0f;
constexpr int kVersusWinningPoints = 30;
constexpr int kCoinsPerKill = 200;
// Paid for a head shot and for a picked-up coin alike.
constexpr int kCoinsPerBonus = 50;

// Keeps a level or member index inside a table that the scene may have made too short.
template <class V>
const V* clampedEntry(const std::vector<V>& table, int index) {
    // This test must come first: with no entries the upper bound below would be -1, under the
    // lower bound, which std::clamp does not allow. Otherwise index 7 in a table of five gives
    // entry 4, and -1 gives entry 0. The pointer refers into the table and lasts only while the
    // table is unchanged.
    if (table.empty()) {
        return nullptr;
    }
    return &table[std::clamp(index, 0, static_cast<int>(table.size()) - 1)];
}

// Minutes and whole seconds, the seconds with two digits.
std::string minutesAndSeconds(int minutes, int seconds, const char* pattern) {
    char text[32];
    // The clamp keeps the seconds field at two digits. After a minute rolls over, a float can
    // round up to 60.0, which reads as 59 here rather than as an impossible "07:60".
    std::snprintf(text, sizeof text, pattern, minutes, std::clamp(seconds, 0, 59));
    return text;
}

// Whole numbers without a fraction, anything else as it is.
std::string plainNumber(float value) {
    // The result texts show 200 rather than 200.000000, which std::to_string would give for a
    // float.
    if (value == std::trunc(value)) {
        return std::to_string(static_cast<long>(value));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

void MyNPCWaveManager::describe(TypeBuilder<MyNPCWaveManager>& t) {
    using M = MyNPCWaveManager;
    // The strings are the registered names and stand apart from the members: "useTime" leads to
    // useTime_. Renaming a member leaves its registered name alone, while changing a string
    // changes what outside data and calls by name must use. Members not listed, such as the kill
    // counts and the win flag, are run state and start from their defaults in the header.
    t.field("environment", &M::environment)
        .field("fps_Player", &M::fps_Player)
        .field("playerCameraSmoothMouseLook", &M::playerCameraSmoothMouseLook)
        .field("env_Enem_Player_SP_Array", &M::env_Enem_Player_SP_Array)
        .field("typesOfNPC", &M::typesOfNPC)
        .field("teamMembers", &M::teamMembers)
        .field("teamMemberSprites", &M::teamMemberSprites)
        .field("companionImage", &M::companionImage)
        .field("companionImageObject", &M::companionImageObject)
        .field("companionHealthBar", &M::companionHealthBar)
        .field("danceCompanion", &M::danceCompanion)
        .field("pause", &M::pause)
        .field("TotalCash", &M::TotalCash)
        .field("HeadShot", &M::HeadShot)
        .field("Timeremain", &M::Timeremain)
        .field("totalEnemykilled", &M::totalEnemykilled)
        .field("NoofCollectcoinpack", &M::NoofCollectcoinpack)
        .field("Coincollected", &M::Coincollected)
        .field("Coinheadshot", &M::Coinheadshot)
        .field("Cointime", &M::Cointime)
        .field("Coinenemykilled", &M::Coinenemykilled)
        .field("gameplayTimeText", &M::gameplayTimeText)
        .field("_testenv", &M::_testenv)
        .field("_envno", &M::_envno)
        .field("_testlvl", &M::_testlvl)
        .field("_levlno", &M::_levlno)
        .field("time_BTW_NPC_Spawn", &M::time_BTW_NPC_Spawn)
        .field("min", &M::min)
        .field("sec", &M::sec)
        .field("useTime", &M::useTime_)
        .method("OnAIDie", &M::OnAIDie)
        .method("Check_If_All_Enemies_Dead", &M::Check_If_All_Enemies_Dead)
        .method("PlayerInitialization", &M::PlayerInitialization)
        .method("TimeCounterStart", &M::TimeCounterStart)
        .method("LevelComplete", &M::LevelComplete)
        .method("GameFailrComplete", &M::GameFailrComplete)
        .method("AddMoreCoins", &M::AddMoreCoins);
}

MyNPCWaveManager* MyNPCWaveManager::instance() {
    return SingleInstance<MyNPCWaveManager>::get();
}

void MyNPCWaveManager::onCreated() {
    // Only the manager that claims the single instance joins the mission desk; a second one leaves
    // before it can receive events.
    if (!SingleInstance<MyNPCWaveManager>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    Mission::join(*this);
    // Read here rather than in onStarted, so endless() already answers correctly by the time this
    // manager starts.
    endless_ = GameConfiguration::GetInfiniteMode() == "Yes";
}

void MyNPCWaveManager::onDestroyed() {
    SingleInstance<MyNPCWaveManager>::release(*this);
    Mission::leave(*this);
}

const EnvironmentLogic* MyNPCWaveManager::activeEnvironment() const {
    // The mission's tables come from the first entry whatever environment is selected. The
    // selected number serves the level lookup and the log event, and does not index this array.
    return env_Enem_Player_SP_Array.empty() ? nullptr : &env_Enem_Player_SP_Array.front();
}

int MyNPCWaveManager::killTarget() const {
    return levelKillTarget_;
}

int MyNPCWaveManager::levelCount() const {
    const EnvironmentLogic* logic = activeEnvironment();
    return logic != nullptr ? static_cast<int>(logic->enemies_ToBe_Killed_PerLevel.size()) : 0;
}

void MyNPCWaveManager::onStarted() {
    if (GameObject* panel = pause.get()) {
        panel->sendMessage("CheckSensivity");
    }
    // A duplicate whose start still runs after onCreated asked for its destruction must stop here,
    // or it would spawn a second set of soldiers.
    if (instance() != this) {
        world().destroy(gameObject());
        return;
    }
    const EnvironmentLogic* logic = activeEnvironment();
    // Everything below relies on this check: the kill target is dereferenced without a null test,
    // and the enemy routine would wait forever for a free point if there were none. Disabling the
    // component leaves the mission unstarted.
    if (logic == nullptr || logic->enemies_ToBe_Killed_PerLevel.empty() || spawnPoints().empty()) {
        engine().log().error(
            "MyNPCWaveManager: the mission needs an environment with kill targets and spawn points; it does "
            "not "
            "start");
        setEnabled(false);
        return;
    }
    mode_ = GameConfiguration::GetGameMode();
    // The level is looked up for the environment just chosen, so the environment has to be settled
    // first, also when a test switch fixes it.
    current_Environment_Number = _testenv ? _envno : GameConfiguration::GetSelectedEnvironment();
    current_Level_Number =
        _testlvl ? _levlno : GameConfiguration::GetSelectedLevel(current_Environment_Number);
    if (GameObject* portrait = companionImageObject.get()) {
        portrait->setActive(mode_ == GameMode::Missions);
    }
    if (GameObject* level = environment.get()) {
        level->setActive(true);
    }
    // A level index past the table takes the last target: with targets 5, 8 and 12, level index 6
    // plays for 12.
    levelKillTarget_ = *clampedEntry(logic->enemies_ToBe_Killed_PerLevel, current_Level_Number);
    if (endless_) {
        // The clock may have been switched on by the registered useTime field, and an endless run
        // must not end through timeUp.
        StopClock();
        if (Text* clock = gameplayTimeText.get()) {
            clock->text = "";
        }
    }
    // This copy counts down with the kills while levelKillTarget_ stays fixed; their difference is
    // the number of kills on the result panel.
    totalEnemies_To_Be_Killed = levelKillTarget_;
    AnalyticsService::get().LogEvent("Episode-" + std::to_string(current_Environment_Number + 1) + "-level-" +
                                     std::to_string(current_Level_Number + 1) + "-play");

    // The routine waits before choosing a point, so the player is already placed by
    // PlayerInitialization below when the enemies look for points without the player.
    spawningRoutine_ = startRoutine(SpawnEnemies(logic->enemies_PerLevel_AtStart), "SpawnEnemies");
    PlayerInitialization();
    if (mode_ == GameMode::Missions) {
        // Chosen before the squad routine starts, because that routine and the victory dance both
        // read currentTeamMemmber later.
        currentTeamMemmber = chosenTeamMember();
        Image* portrait = companionImage.get();
        if (const std::string* sprite = clampedEntry(teamMemberSprites, currentTeamMemmber);
            portrait && sprite) {
            portrait->picture = *sprite;
        }
        startRoutine(SpwanTeamMember(1), "SpwanTeamMember");
    } else {
        // Outside Missions mode the friendly side starts with as many soldiers as the enemy side.
        startRoutine(SpwanTeamMember(logic->enemies_PerLevel_AtStart), "SpwanTeamMember");
    }
}

// A saved member the scene has no template for (a member taken out of the squad) falls back to the first.
int MyNPCWaveManager::chosenTeamMember() const {
    const int saved = GameConfiguration::GetTeamMember();
    // With no templates at all the saved number is returned as it is, since it still selects the
    // portrait and the dancer; those lookups clamp it themselves.
    if (teamMembers.empty() || (saved >= 0 && saved < static_cast<int>(teamMembers.size()))) {
        return saved;
    }
    engine().log().warning("MyNPCWaveManager: no squad member " + std::to_string(saved) +
                           " in this mission; member 0 joins instead");
    return 0;
}

// Collected afresh from the parent's children on each call. Children without an NPCSpawnPoint are
// skipped, so an index into this list is not a child index of the parent.
std::vector<NPCSpawnPoint*> MyNPCWaveManager::spawnPoints() const {
    std::vector<NPCSpawnPoint*> points;
    const EnvironmentLogic* logic = activeEnvironment();
    const GameObject* parent = logic ? logic->spawnPoints_Parent.get() : nullptr;
    if (parent == nullptr) {
        return points;
    }
    for (const Transform* child : parent->transform().children()) {
        if (NPCSpawnPoint* point = child->gameObject().getComponent<NPCSpawnPoint>()) {
            points.push_back(point);
        }
    }
    return points;
}

bool MyNPCWaveManager::check_IF_SpawnPointHasPlayer(int pointIndx) const {
    const std::vector<NPCSpawnPoint*> points = spawnPoints();
    return pointIndx >= 0 && pointIndx < static_cast<int>(points.size()) && points[pointIndx]->hasPlayer();
}

GameObject* MyNPCWaveManager::patrolRoute(int index) const {
    const EnvironmentLogic* logic = activeEnvironment();
    const GameObject* parent = logic ? logic->enemyPatrolPointsParent.get() : nullptr;
    if (parent == nullptr || parent->transform().childCount() == 0) {
        return nullptr;
    }
    // An index past the end takes the last route, so asking for route 1 where only one route
    // exists gives route 0.
    const int last = static_cast<int>(parent->transform().childCount()) - 1;
    return &parent->transform().child(std::clamp(index, 0, last))->gameObject();
}

GameObject* MyNPCWaveManager::randomPatrolRoute() const {
    const EnvironmentLogic* logic = activeEnvironment();
    const GameObject* parent = logic ? logic->enemyPatrolPointsParent.get() : nullptr;
    if (parent == nullptr || parent->transform().childCount() == 0) {
        return nullptr;
    }
    // The child count is passed as an exclusive upper bound, as in the other random picks here.
    return patrolRoute(engine().random().range(0, static_cast<int>(parent->transform().childCount())));
}

void MyNPCWaveManager::PlayerInitialization() {
    const std::vector<NPCSpawnPoint*> points = spawnPoints();
    GameObject* player = fps_Player.get();
    if (points.empty() || player == nullptr) {
        return;
    }
    // Any point may be drawn, including one used before, and the number is kept for
    // playerSpawnPoint().
    player_SpawnPoint_Number = engine().random().range(0, static_cast<int>(points.size()));
    const Transform& point = points[player_SpawnPoint_Number]->transform();
    player->transform().setPosition(point.position());
    const GameObject* camera = playerCameraSmoothMouseLook.get();
    if (PlayerLook* look = camera ? camera->getComponent<PlayerLook>() : nullptr) {
        const Vector3 euler = point.rotation().toEuler();
        // The look takes the point's pitch and yaw but no roll, so a tilted spawn point does not
        // leave the view leaning.
        look->setOriginalRotation(Quaternion::fromEuler({euler.x, euler.y, 0.0f}));
    }
}

// Brings in the given number of enemies one after another. With three enemies and the default gap
// of two seconds they appear about 3, 5 and 7 seconds after the routine starts. Deaths start
// further routines with a count of one, so several can be waiting at once.
Routine MyNPCWaveManager::SpawnEnemies(int enemies_PerLevel_AtStart) {
    co_await waitSeconds(kFirstSpawnDelay);
    for (int i = 0; i < enemies_PerLevel_AtStart; ++i) {
        // Entry 1 is the enemy; entry 0 is the friendly soldier that SpwanTeamMember uses outside
        // Missions mode.
        const GameObject* enemyTemplate = typesOfNPC.size() > 1 ? typesOfNPC[1].get() : nullptr;
        if (enemyTemplate == nullptr) {
            engine().log().warning(
                "MyNPCWaveManager: no enemy template (typesOfNPC entry 1); no enemy spawned");
            co_return;
        }
        // A uniform choice among the points the player is not standing on; when every point has the
        // player on it, try again next frame rather than spin.
        std::vector<NPCSpawnPoint*> free;
        while (true) {
            free.clear();
            // The points are read again on every pass because the player may have moved and the
            // scene may have changed during the wait. Nothing suspends between this pass and the
            // spawn, so the chosen pointer stays current.
            for (NPCSpawnPoint* point : spawnPoints()) {
                if (!point->hasPlayer()) {
                    free.push_back(point);
                }
            }
            if (!free.empty()) {
                break;
            }
            co_await nextFrame();
        }
        NPCSpawnPoint* point = free[engine().random().range(0, static_cast<int>(free.size()))];
        GameObject* enemy = world().spawn(*enemyTemplate, point->transform().position(), Quaternion());
        if (SoldierOrders* orders = enemy ? enemy->getComponent<SoldierOrders>() : nullptr) {
            orders->patrolRoute(randomPatrolRoute());
            orders->setStandWatch(false);
        }
        ++totalEnemies_Spawned;
        engine().log().info("Total Enemy Spwaned : " + std::to_string(totalEnemies_Spawned));
        co_await waitSeconds(time_BTW_NPC_Spawn);
    }
}

// Used for the opening squad and for replacing a fallen member. Unlike the enemies, members may
// appear on a point where the player stands.
Routine MyNPCWaveManager::SpwanTeamMember(int numberOfCompanion) {
    co_await waitSeconds(kFirstSpawnDelay);
    for (int i = 0; i < numberOfCompanion; ++i) {
        const std::vector<NPCSpawnPoint*> points = spawnPoints();
        // Missions mode repeats the one chosen squad member; otherwise the friendly soldier comes
        // from entry 0 of the general table.
        const Handle<GameObject>* entry = mode_ == GameMode::Missions
                                              ? clampedEntry(teamMembers, currentTeamMemmber)
                                              : clampedEntry(typesOfNPC, 0);
        const GameObject* memberTemplate = entry ? entry->get() : nullptr;
        if (memberTemplate == nullptr || points.empty()) {
            engine().log().warning(
                "MyNPCWaveManager: no squad template or spawn point; no squad member spawned");
            co_return;
        }
        const NPCSpawnPoint* point = points[engine().random().range(0, static_cast<int>(points.size()))];
        GameObject* member = world().spawn(*memberTemplate, point->transform().position(), Quaternion());
        // The bar belongs to whichever member arrived last, so it is refilled for the newcomer
        // after the previous one fell.
        if (Image* bar = companionHealthBar.get()) {
            bar->fillAmount = 1.0f;
        }
        if (SoldierOrders* orders = member ? member->getComponent<SoldierOrders>() : nullptr) {
            orders->patrolRoute(patrolRoute(1));
        }
        co_await waitSeconds(time_BTW_NPC_Spawn);
    }
}

Routine MyNPCWaveManager::EnemyDownSoundCR() {
    co_await waitSeconds(2.0);
    SoundService::get().PlaySound("iSR-Enemy_Down");
}

// Counts the death and arranges the replacement, but does not test for a kill win.
// Check_If_All_Enemies_Dead must follow it, once the count has been lowered.
void MyNPCWaveManager::OnAIDie(int factionNo) {
    if (mode_ == GameMode::Versus) {
        versusDeath(factionNo);
    } else {
        missionDeath(factionNo);
    }
}

void MyNPCWaveManager::versusDeath(int factionNo) {
    GameStat* stat = GameStat::instance();
    // Once the clock has run out, a late death scores nothing and brings no replacement, so the
    // result timeUp announced keeps its points.
    if (min > 0.0f || sec > 0.0f) {
        if (factionFromInt(factionNo) == Faction::PlayerSide) {
            GameStat::addOpponentPoint();
            startRoutine(SpwanTeamMember(1), "SpwanTeamMember");
        } else {
            startRoutine(EnemyDownSoundCR(), "EnemyDownSoundCR");
            GameStat::addMyPoint();
            startRoutine(SpawnEnemies(1), "SpawnEnemies");
        }
    }
    // The opponent's score is tested first, so if both sides stood at 30 the match would count as
    // a defeat.
    if (GameStat::oponentsPoints() >= kVersusWinningPoints) {
        if (stat) {
            stat->MultiplayerVictory("Defeat");
            stat->missionLost();
        }
    } else if (GameStat::myPoints() >= kVersusWinningPoints) {
        if (stat) {
            stat->MultiplayerVictory("Victory");
            stat->missionWon();
        }
    }
}

void MyNPCWaveManager::missionDeath(int factionNo) {
    // A fallen squad member is replaced without touching the kill target, in endless runs too.
    if (factionFromInt(factionNo) == Faction::PlayerSide) {
        startRoutine(SpwanTeamMember(1), "SpwanTeamMember");
        return;
    }
    startRoutine(EnemyDownSoundCR(), "EnemyDownSoundCR");
    if (endless_) {
        endlessDeath();
        return;
    }
    --totalEnemies_To_Be_Killed;
    engine().log().info("Enemy down: " + std::to_string(totalEnemies_To_Be_Killed) + " still to kill");
    // Replacements stop once enough enemies have entered to meet the target. With a target of 10
    // and 4 at the start, and each replacement arriving before the next death, the first six
    // deaths bring one in and the last four do not.
    if (totalEnemies_Spawned < killTarget()) {
        startRoutine(SpawnEnemies(1), "SpawnEnemies");
    }
}

// Every fallen enemy is counted upwards and replaced: the endless run has no target to reach.
void MyNPCWaveManager::endlessDeath() {
    ++endlessKills_;
    if (EnemyCounter* counter = EnemyCounter::instance()) {
        counter->enemyUp();
    }
    engine().log().info("Endless: " + std::to_string(endlessKills_) + " enemies down");
    startRoutine(SpawnEnemies(1), "SpawnEnemies");
}

void MyNPCWaveManager::Check_If_All_Enemies_Dead() {
    if (endless_) {
        return;
    }
    // The kill target never falls in the versus mode; a zero target there must not win the match.
    if (mode_ != GameMode::Missions || totalEnemies_To_Be_Killed != 0 || isFlagCaptured) {
        return;
    }
    if (GameStat* stat = GameStat::instance()) {
        // Reported before the texts are filled in, because SetGameCompleteTexts asks GameStat
        // whether the game is complete when deciding on time coins.
        stat->missionWon();
    }
    startRoutine(VictoryDance(), "VictoryDance");
    isFlagCaptured = true;
    StopClock();  // the time bonus is what was left at the last kill
    engine().log().info("Mission won: kill target " + std::to_string(killTarget()) + " reached");
    creditLevelCoins(SetGameCompleteTexts());
}

void MyNPCWaveManager::ObjectiveComplete(const std::string& why) {
    GameStat* stat = GameStat::instance();
    // Besides a repeated win, this turns away an objective reached after the mission was already
    // decided, for example after a loss.
    if (isFlagCaptured || (stat != nullptr && stat->missionOver())) {
        return;
    }
    if (stat != nullptr) {
        stat->missionWon();
    }
    startRoutine(VictoryDance(), "VictoryDance");
    isFlagCaptured = true;
    StopClock();
    engine().log().info("Mission won: " + why);
    creditLevelCoins(SetGameCompleteTexts());
}

// The first settlement of the level is the only one that pays; a later win or failure call can
// refresh the texts but adds no coins.
void MyNPCWaveManager::creditLevelCoins(int coins) {
    if (levelCoinsPaid_) {
        return;
    }
    levelCoinsPaid_ = true;
    GameConfiguration::setTotalCash(GameConfiguration::getTotalCash() + coins);
    engine().log().info("Level " + std::to_string(current_Level_Number + 1) +
                        " coins paid: " + std::to_string(coins) + ", Cash " +
                        std::to_string(GameConfiguration::getTotalCash()));
}

void MyNPCWaveManager::setText(const Handle<Text>& text, const std::string& value) const {
    if (Text* label = text.get()) {
        label->text = value;
    }
}

// Fills the result panel and returns the coins for kills and time. For 10 kills, 2 head shots, 4
// coins and a win with 3:20 left, kills give 2000 and time 200, so 2200 is returned; the 6 bonuses
// add 300, and the panel total and lastTotalCash_ become 2500. It changes no saved cash, so it may
// be called again.
int MyNPCWaveManager::SetGameCompleteTexts() {
    const GameStat* stat = GameStat::instance();
    const EnemyCounter* counter = EnemyCounter::instance();
    const int headShots = counter ? counter->headShots() : 0;
    setText(HeadShot, std::to_string(headShots));
    setText(Coinheadshot, std::to_string(headShots * kCoinsPerBonus));
    setText(Coincollected, std::to_string(CoinsCollected * kCoinsPerBonus));
    setText(NoofCollectcoinpack, std::to_string(CoinsCollected));

    // The manager's own count, so the kill that wins is counted in the same call.
    const int kills =
        mode_ == GameMode::Versus ? GameStat::myPoints() : killTarget() - totalEnemies_To_Be_Killed;
    setText(totalEnemykilled, std::to_string(kills));
    setText(Coinenemykilled, std::to_string(kills * kCoinsPerKill));

    // Cutting off the fraction here keeps the paid seconds equal to those shown: 20.7 seconds pay
    // 20.
    secd = static_cast<int>(sec);
    setText(Timeremain, timeLeftText(min, sec));
    // The seconds left pay only for a win: a loss pays its kills, so dying sooner never pays more.
    const bool won = stat != nullptr ? stat->isGameComplete() : isFlagCaptured;
    const float timeCoins = won ? min * 60.0f + static_cast<float>(secd) : 0.0f;
    setText(Cointime, plainNumber(timeCoins));

    const int r = kills * kCoinsPerKill + static_cast<int>(timeCoins);
    lastTotalCash_ = r + (headShots + CoinsCollected) * kCoinsPerBonus;
    setText(TotalCash, std::to_string(lastTotalCash_));
    return r;
}

void MyNPCWaveManager::GameFailrComplete() {
    // Taken before the payment below, so cashCollected() reports the balance as it stood before
    // this level's coins.
    currentCash = GameConfiguration::getTotalCash();
    creditLevelCoins(SetGameCompleteTexts());
}

void MyNPCWaveManager::AddMoreCoins(int amount) {
    // The amount works as a percentage of whole hundreds, since the integer division comes first:
    // a total of 2550 with amount 50 gives 25 * 50 = 1250. It relies on SetGameCompleteTexts
    // having set the total, and is zero before that. Each call pays again, as the once-only guard
    // covers just the level coins.
    const int bonus = lastTotalCash_ / 100 * amount;
    setText(TotalCash, std::to_string(lastTotalCash_ + bonus));
    GameConfiguration::setTotalCash(GameConfiguration::getTotalCash() + bonus);
}

void MyNPCWaveManager::LevelComplete() {
    startRoutine(VictoryDance(), "VictoryDance");
}

// Shows the dance from about two to seven seconds after the win, then completes the mission in
// Missions mode. GameStat is fetched again after each wait because it may have gone in the
// meantime.
Routine MyNPCWaveManager::VictoryDance() {
    co_await waitSeconds(2.0);
    GameObject* dancer = nullptr;
    // The dancer follows the squad member's index, clamped, so a shorter dancer table shows its
    // last entry.
    if (const Handle<GameObject>* entry = clampedEntry(danceCompanion, currentTeamMemmber)) {
        dancer = entry->get();
    }
    if (GameStat* stat = GameStat::instance()) {
        stat->showVictoryDance(true);
        stat->showOnScreenControls(false);
        if (dancer != nullptr) {
            dancer->setActive(true);
        }
    }
    co_await waitSeconds(5.0);
    if (GameStat* stat = GameStat::instance()) {
        stat->showVictoryDance(false);
        if (mode_ == GameMode::Missions) {
            stat->CompleteFun();
        }
    }
}

std::string MyNPCWaveManager::clockText(float min, float sec) {
    return minutesAndSeconds(static_cast<int>(min), static_cast<int>(sec), "%02d:%02d");
}

std::string MyNPCWaveManager::timeLeftText(float min, float sec) {
    return minutesAndSeconds(static_cast<int>(min), static_cast<int>(sec), "%d:%02d");
}

void MyNPCWaveManager::update() {
    if (useTime_) {
        runClock();
    }
}

void MyNPCWaveManager::runClock() {
    // Drawn before the time is taken off, so the label never shows the step that ends the clock.
    setText(gameplayTimeText, clockText(min, sec));
    sec -= engine().time().deltaTime();
    secd = static_cast<int>(sec);
    // With 8 minutes and 0.01 seconds left, a frame of 0.03 makes the seconds -0.02, which becomes
    // 7 minutes and 59.98 seconds. Exactly 0.0 with minutes remaining waits for the next frame to
    // roll over.
    if (sec < 0.0f && min > 0.0f) {
        // The minute rolls over keeping the fraction of a second the frame went past it.
        min -= 1.0f;
        sec += 60.0f;
    } else if (sec <= 0.0f && min <= 0.0f) {
        timeUp();
    }
}

void MyNPCWaveManager::timeUp() {
    // Stopped before anything else, also when there is no GameStat, so that update does not call
    // timeUp again on the next frame.
    StopClock();
    GameStat* stat = GameStat::instance();
    if (stat == nullptr) {
        return;
    }
    // Only a strict lead wins; equal points at the end of the clock go on to the loss below.
    if (GameStat::oponentsPoints() < GameStat::myPoints()) {
        stat->MultiplayerVictory("Victory");
        stat->missionWon();
        return;
    }
    // A timed mission that runs out is a plain failure; only the versus mode shows its result panel.
    if (mode_ == GameMode::Versus) {
        stat->MultiplayerVictory("Defeat");
    }
    stat->FailFun("Time");
    stat->missionLost();
}

}  // namespace fl
