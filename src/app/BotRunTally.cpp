#include "app/BotRunTally.h"

#include <algorithm>
#include <cstdio>

#include "core/GameConfiguration.h"
#include "mission/GameController.h"
#include "mission/GameStat.h"
#include "mission/LevelController.h"
#include "mission/MyNPCWaveManager.h"
#include "npc/WaveManager.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/FPSPlayer.h"
#include "weapons/WeaponBehavior.h"

namespace fl {

namespace {

// Shots are summed over the weapons in the world; that walk is cheap enough a few times a second.
constexpr long long kShotCountEvery = 15;

// Cause words stay one token so the line splits on spaces.
std::string oneWord(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text.empty() ? "-" : text;
}

}  // namespace

void BotRunTally::sceneChanged(double runSeconds) {
    // Only the mission's own scene counts: the boot and the menu come before it.
    missionStart_ = runSeconds;
    decidedAt_.reset();
    outcome_ = "undecided";
    cause_.clear();
    player_.reset();
    lastHealth_ = -1.0f;
    damage_ = 0.0;
    shots_ = 0;
    kills_ = 0;
    environment_ = -1;
    level_ = -1;
    killTarget_ = 0;
    cashAtStart_.reset();
    coins_ = 0;
}

void BotRunTally::watchHealth(Engine& engine) {
    if (!player_) {
        player_ = engine.world().findComponent<FPSPlayer>();
        lastHealth_ = player_ ? player_->currentHitPoints() : -1.0f;
    }
    if (const FPSPlayer* player = player_.get()) {
        // Health going up is a pickup; only the falls count as damage.
        if (lastHealth_ >= 0.0f && player->currentHitPoints() < lastHealth_) {
            damage_ += lastHealth_ - player->currentHitPoints();
        }
        lastHealth_ = player->currentHitPoints();
    }
}

void BotRunTally::countShots(Engine& engine) {
    int shots = 0;
    for (const auto& object : engine.world().objects()) {
        if (const WeaponBehavior* weapon = object->getComponent<WeaponBehavior>();
            weapon != nullptr && !object->isTemplate()) {
            shots += weapon->shotsFired();
        }
    }
    // A dropped weapon leaves the world with its count; what was fired stays fired.
    shots_ = std::max(shots_, shots);
}

void BotRunTally::frame(Engine& engine, double runSeconds) {
    lastSeen_ = runSeconds;
    if (const GameController* level = GameController::instance()) {
        singleListFrame(engine, *level, runSeconds);
        return;
    }
    const MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    if (manager == nullptr) {
        return;
    }
    if (!cashAtStart_) {
        cashAtStart_ = GameConfiguration::getTotalCash();
    }
    coins_ = GameConfiguration::getTotalCash() - *cashAtStart_;
    kills_ = std::max(0, manager->killTarget() - manager->killsLeft());
    environment_ = manager->environmentNumber();
    level_ = manager->levelNumber();
    killTarget_ = manager->killTarget();
    if (decidedAt_) {
        return;
    }
    watchHealth(engine);
    if (++frames_ % kShotCountEvery == 0) {
        countShots(engine);
    }
    const GameStat* stat = GameStat::instance();
    if (manager->flagCaptured()) {
        outcome_ = "won";
    } else if (stat != nullptr && (stat->isGameOver() || !stat->failCause().empty())) {
        outcome_ = "lost";
        cause_ = stat->failCause().empty() ? "over" : stat->failCause();
    } else {
        return;
    }
    countShots(engine);
    decidedAt_ = runSeconds;
}

// A single-list level: its number from 1 under the bare key, as the balance counts levels from 0; the
// kills of its enemies or of its waves.
void BotRunTally::singleListFrame(Engine& engine, const GameController& level, double runSeconds) {
    if (!cashAtStart_) {
        cashAtStart_ = GameConfiguration::getTotalCash();
        environment_ = GameConfiguration::GetSelectedEnvironment();
        level_ = GameConfiguration::GetBareLevel() - 1;
    }
    // A wave level's waves come to life with its objective's OK.
    const WaveManager* waves = engine.world().findComponent<WaveManager>();
    if (const LevelController* played = LevelController::instance(); killTarget_ == 0 && played != nullptr) {
        killTarget_ = played->type() != LevelType::WaveMode ? played->enemiesCount()
                      : waves != nullptr                    ? waves->soldiersInAllWaves()
                                                            : 0;
    }
    coins_ = GameConfiguration::getTotalCash() - *cashAtStart_;
    kills_ = level.kills() + (waves ? waves->killedInAllWaves() : 0);
    if (decidedAt_) {
        return;
    }
    watchHealth(engine);
    if (++frames_ % kShotCountEvery == 0) {
        countShots(engine);
    }
    if (level.won()) {
        outcome_ = "won";
    } else if (level.lost()) {
        outcome_ = "lost";
        cause_ = level.lostTo().empty() ? "refused" : level.lostTo();
    } else {
        return;
    }
    countShots(engine);
    decidedAt_ = runSeconds;
}

std::string BotRunTally::summary() const {
    const double seconds = decidedAt_.value_or(lastSeen_) - missionStart_;
    char text[224];
    std::snprintf(text, sizeof text,
                  "Bot run: outcome=%s seconds=%.2f coins=%d damage=%.1f shots=%d kills=%d environment=%d "
                  "level=%d target=%d",
                  outcome_.c_str(), seconds, coins_, damage_, shots_, kills_, environment_, level_,
                  killTarget_);
    return std::string(text) + " cause=" + oneWord(cause_);
}

}  // namespace fl
