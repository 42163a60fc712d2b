/*
 * Runs one level from setup to its end. Init counts the enemies, places the player, fills the
 * interface and decides whether the level may start. After that the physics step drives the clock
 * and reported enemy deaths drive the count, and both pass their outcome to the GameController.
 * The flags over_ and isLevelCompleted are shared by both paths, and once either is set the clock
 * and the count stand still. The clock stays off until Init has run, because timed_ starts false.
 */
#include "mission/LevelController.h"

#include <cmath>
#include <cstdio>

#include "core/PlayerLook.h"
#include "core/PlayerSlot.h"
#include "mission/GameController.h"
#include "mission/UIController.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

Handle<LevelController>& current() {
    static Handle<LevelController> level;
    return level;
}

// Rounds to the nearest whole number and pads to two digits without cutting longer ones: 5.4 gives
// "05" and 125 gives "125".
std::string twoDigits(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(std::llround(value)));
    return text;
}

}  // namespace

void LevelController::describe(TypeBuilder<LevelController>& t) {
    t.field("levelType", &LevelController::levelType)
        .field("InitialPlayerPos", &LevelController::InitialPlayerPos)
        .field("LevelObjectiveString", &LevelController::LevelObjectiveString)
        .field("enemies", &LevelController::enemies)
        .field("levelCompletionReward", &LevelController::levelCompletionReward)
        .field("timeForTHisLevel", &LevelController::timeForTHisLevel)
        .field("WaveManagerObj", &LevelController::WaveManagerObj)
        .field("DestinationPoint", &LevelController::DestinationPoint)
        .field("hasCutScene", &LevelController::hasCutScene)
        .field("cutSceneObj", &LevelController::cutSceneObj)
        .method("Init", &LevelController::Init)
        .method("UpdateTimeForThisLevel", &LevelController::UpdateTimeForThisLevel)
        .method("UpdateEnemyCount", &LevelController::UpdateEnemyCount);
}

LevelController* LevelController::instance() {
    return current().get();
}

void LevelController::onCreated() {
    current() = Handle<LevelController>(this);
}

// Falls back to SimpleMode for an unknown number, which is how refusesToStart detects one: a
// stored 7 comes back as 0, the two differ, and the warning is logged.
LevelType LevelController::type() const {
    switch (levelType) {
        case static_cast<int>(LevelType::WaveMode):
            return LevelType::WaveMode;
        case static_cast<int>(LevelType::DestinationMode):
            return LevelType::DestinationMode;
        default:
            return LevelType::SimpleMode;
    }
}

std::string LevelController::clockText(float seconds) {
    // Minutes are floored before twoDigits can round them: 90 s is 1.5 minutes, which rounding
    // would show as 2, while the floor gives "01:30".
    const float minutes = std::floor(seconds / 60.0f);
    return twoDigits(minutes) + ":" + twoDigits(std::fmod(seconds, 60.0f));
}

void LevelController::Init() {
    // The count and timed_ come first because the interface calls and refusesToStart below read
    // them.
    totalNumOfEnemies = static_cast<int>(enemies.size());
    timed_ = timeForTHisLevel > 0.0f;
    placePlayer();
    CheckForLevelType();
    if (UIController* ui = UIController::instance()) {
        ui->EnemyCountUpdate(totalNumOfEnemies);
        ui->showClock(timed_);
        if (timed_) {
            ui->showTime(clockText(timeForTHisLevel));
        }
    }
    if (refusesToStart()) {
        // Marked over before the failed panel is shown, so a refused level neither runs its clock
        // nor counts deaths.
        over_ = true;
        if (GameController* game = GameController::instance()) {
            game->ShowLevelFailedPanel();
        }
        return;
    }
    // With no enemies no death will ever bring the count to zero, so the destination is opened
    // here instead.
    if (type() == LevelType::DestinationMode && totalNumOfEnemies == 0) {
        enemiesDefeated();
    }
}

// What a level needs to be played to an end; without it the level says why and does not start.
bool LevelController::refusesToStart() {
    const std::string name = "LevelController: " + gameObject().name();
    if (levelType != static_cast<int>(type())) {
        engine().log().warning(name + " has level type " + std::to_string(levelType) +
                               ", which is none of 0, 1 and 2; it plays as a simple level");
    }
    if (type() == LevelType::SimpleMode && totalNumOfEnemies == 0) {
        engine().log().error(name + " has no enemies to kill; it cannot be won and does not start");
        return true;
    }
    if (type() == LevelType::WaveMode && WaveManagerObj.get() == nullptr) {
        engine().log().error(name + " is a wave level without a wave manager; it does not start");
        return true;
    }
    if (type() == LevelType::DestinationMode && DestinationPoint.get() == nullptr) {
        engine().log().warning(name + " has no destination point; it is won when its enemies are dead");
    }
    return false;
}

void LevelController::placePlayer() const {
    const GameObject* marker = InitialPlayerPos.get();
    if (marker == nullptr) {
        return;
    }
    const GameController* game = GameController::instance();
    GameObject* player = game ? game->player() : nullptr;
    const PlayerSlot* slot = PlayerSlot::get();
    // The game controller's player comes first; the player slot is asked only when that gives
    // none. With neither, or without a marker, nobody is moved.
    if (player == nullptr && slot != nullptr) {
        player = slot->playerObject();
    }
    if (player == nullptr) {
        return;
    }
    player->transform().setPosition(marker->transform().position());
    player->transform().setRotation(marker->transform().localRotation());
    const GameObject* camera = slot ? slot->cameraObject() : nullptr;
    if (PlayerLook* look = camera ? camera->getComponentInParent<PlayerLook>() : nullptr) {
        // The look gets its own base rotation from the marker's x and y angles, with z set to 0 so
        // that a tilted marker does not tilt it.
        const Vector3 euler = marker->transform().localRotation().toEuler();
        look->setOriginalRotation(Quaternion::fromEuler({euler.x, euler.y, 0.0f}));
    }
}

void LevelController::CheckForLevelType() {
    if (UIController* ui = UIController::instance()) {
        // Wave levels are not won by this count, so its display is hidden for them.
        ui->SHowEnemyCountObj(type() != LevelType::WaveMode);
    }
}

// The clock runs on the physics steps of a timed level (one with time set) until the level ends.
void LevelController::fixedUpdate() {
    if (timed_ && !over_ && !isLevelCompleted) {
        UpdateTimeForThisLevel();
    }
}

void LevelController::UpdateTimeForThisLevel() {
    // Tested before the step is subtracted, so the last value is shown for one step before the
    // level ends. With a step of 0.02 s, 0.51 becomes 0.49 and shows "00:00"; the next call finds
    // it under the limit and reports the timeout. Setting over_ first keeps fixedUpdate from
    // reporting it again.
    if (timeForTHisLevel <= kTimeOut) {
        over_ = true;
        if (GameController* game = GameController::instance()) {
            game->timeRanOut();
        }
        return;
    }
    timeForTHisLevel -= engine().time().fixedDeltaTime();
    if (UIController* ui = UIController::instance()) {
        ui->showTime(clockText(timeForTHisLevel));
    }
}

// Each enemy's death is counted once, and none after the level is decided.
void LevelController::UpdateEnemyCount() {
    if (isLevelCompleted || over_ || totalNumOfEnemies <= 0) {
        return;
    }
    if (GameController* game = GameController::instance()) {
        // Called before the count drops, so remainingEnemies() still includes this enemy during
        // the call.
        game->enemyDown();
    }
    --totalNumOfEnemies;
    if (UIController* ui = UIController::instance()) {
        ui->EnemyCountUpdate(totalNumOfEnemies);
    }
    if (totalNumOfEnemies > 0) {
        return;
    }
    enemiesDefeated();
}

// Reached when the last counted enemy dies, or straight from Init for a destination level without
// enemies. A destination level with a point only switches that point on; without one it falls
// through to the win, as the warning at start says. A wave level returns without winning, since
// its end does not depend on this count.
void LevelController::enemiesDefeated() {
    if (type() == LevelType::DestinationMode && DestinationPoint.get() != nullptr) {
        DestinationPoint->setActive(true);
        return;
    }
    if (type() == LevelType::WaveMode) {
        return;
    }
    engine().log().info("Level Complete");
    if (GameController* game = GameController::instance()) {
        game->SetLevelComplete();
    }
}

bool LevelController::levelOver() const {
    return over_ || isLevelCompleted;
}

}  // namespace fl
