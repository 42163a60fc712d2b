/*
 * Offers one shared desk through which game events and questions reach whichever mission
 * controllers are present. Controllers join when they can own the offer, and when one leaves,
 * another that is still there takes it over. Each event looks up its controllers afresh and skips
 * those that are absent, so the same calls work in scenes with different controllers. Kills go to
 * the wave manager, the head shot display and the attacker's credit, in that order.
 */
#include "mission/Mission.h"

#include <string>

#include "core/GameConfiguration.h"
#include "core/PlayerFrame.h"
#include "core/ServiceSlot.h"
#include "mission/EnemyCounter.h"
#include "mission/GameController.h"
#include "mission/GameStat.h"
#include "mission/MyNPCWaveManager.h"
#include "mission/UIController.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// An empty handle is skipped, so callers can pass panels that a scene does not have.
void show(const Handle<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) {
        o->setActive(shown);
    }
}

}  // namespace

Mission& Mission::desk() {
    static Mission mission;
    return mission;
}

void Mission::join(Component& owner) {
    ServiceSlot<MissionEvents>::provide(owner, desk());
}

// The desk stays offered while the other controller lives.
void Mission::leave(const Component& owner) {
    // Withdrawn first, then offered again under a remaining owner. The leaving controller may
    // still be returned by its instance(), so each candidate is compared with it; otherwise the
    // offer could be tied to the very component that is going away.
    ServiceSlot<MissionEvents>::withdraw(desk());
    GameStat* stat = GameStat::instance();
    MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    if (stat != nullptr && stat != &owner) {
        join(*stat);
    } else if (manager != nullptr && manager != &owner) {
        join(*manager);
    } else if (GameController* level = GameController::instance(); level != nullptr && level != &owner) {
        join(*level);
    }
}

void Mission::soldierKilled(const SoldierKill& kill) {
    // The level is checked first so that the message text is built only when debug output for
    // missions is wanted.
    if (Engine* engine = Engine::current();
        engine != nullptr && engine->log().wants(LogLevel::Debug, "mission")) {
        engine->log().debug("mission", "Kill of a faction " + std::to_string(kill.faction) + " soldier" +
                                           (kill.headshot ? ", a headshot" : "") + " by " +
                                           (kill.attacker != nullptr ? kill.attacker->name() : "no one"));
    }
    if (MyNPCWaveManager* manager = MyNPCWaveManager::instance()) {
        // The death is reported before the check, so the check for a finished wave comes after
        // this kill has been passed on.
        manager->OnAIDie(kill.faction);
        manager->Check_If_All_Enemies_Dead();
    }
    if (kill.headshot) {
        headShot();
    }
    credit(kill);
}

// Counted after the kill itself; the counter beside the wave manager logs the count with the balance the
// soldier's death paid it into.
void Mission::headShot() {
    MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    // The plain log line is the fallback for a missing wave manager or a message call that returns
    // false.
    if ((manager == nullptr || !manager->gameObject().sendMessage("AddHeadShot")) && Engine::current()) {
        Engine::current()->log().info("HeadShot:0Total Coin:" +
                                      std::to_string(GameConfiguration::getTotalCash()));
    }
    if (GameStat* stat = GameStat::instance()) {
        show(stat->headShotImage, true);
        stat->DeactiveObject();
    }
    if (UIController* ui = UIController::instance()) {
        ui->ShowHeadshotTxt();
    }
}

void Mission::credit(const SoldierKill& kill) {
    if (kill.attacker == nullptr) {
        return;
    }
    // The search includes the attacker's parents, so the credit may sit above the object that made
    // the kill. An attacker without one earns nothing.
    if (auto* credit = kill.attacker->getComponentInParent<KillCredit>()) {
        credit->creditKill(kill);
    }
}

bool Mission::missionRunning() const {
    const GameStat* stat = GameStat::instance();
    const GameController* level = GameController::instance();
    // An absent controller does not block the answer: with neither present the mission counts as
    // running, and with both, each must be undecided.
    return (stat == nullptr || !stat->missionOver()) &&
           (level == nullptr || (!level->won() && !level->lost()));
}

bool Mission::missionFailed() const {
    const GameStat* stat = GameStat::instance();
    // A mission failed by the player's death counts as lost too, though only the versus mode marks it so.
    const GameController* level = GameController::instance();
    return (stat != nullptr && (stat->missionOver() || !stat->FailDueTo.empty())) ||
           (level != nullptr && level->lost());
}

std::optional<float> Mission::playerStartHealth() const {
    const GameStat* stat = GameStat::instance();
    if (stat == nullptr) {
        // No value, rather than a zero, tells the caller that no mission sets the health here.
        return std::nullopt;
    }
    return static_cast<float>(GameStat::playerHealthFor(stat->mode()));
}

void Mission::playerKilled() {
    GameStat* stat = GameStat::instance();
    // A death after the outcome is decided does not start a failure on the GameStat. The
    // GameController is told in either case.
    if (stat != nullptr && !stat->missionOver()) {
        stat->FailFun("health");
    }
    if (GameController* level = GameController::instance()) {
        level->playerDied();
    }
}

bool Mission::clockLeft() const {
    const MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    // Either part is enough: 1 minute and 0 seconds is time left, 0 and 0 is not, and without a
    // wave manager there is no clock to have time on.
    return manager != nullptr && (manager->min > 0.0f || manager->sec > 0.0f);
}

void Mission::playerRespawned() {
    if (MyNPCWaveManager* manager = MyNPCWaveManager::instance()) {
        manager->PlayerInitialization();
    }
    // The score is static and outlives the scene, so a respawn gives the opponent a point only
    // while a GameStat is present.
    if (GameStat::instance() != nullptr) {
        GameStat::addOpponentPoint();
    }
}

void Mission::respawnShown(bool shown) {
    if (GameStat* stat = GameStat::instance()) {
        show(stat->rebornScreen, shown);
        // Ending the respawn also clears the scope picture, so the player does not come back
        // looking through it; starting it leaves the picture alone.
        if (!shown) {
            show(stat->zoomImage, false);
        }
    }
}

void Mission::weaponPickedUp(int weaponNumber) {
    if (EnemyCounter* counter = EnemyCounter::instance()) {
        counter->pickedUpWeapon(weaponNumber);
    }
}

void Mission::scopeShown(bool shown) {
    if (GameStat* stat = GameStat::instance()) {
        show(stat->zoomImage, shown);
    }
}

void Mission::fireButtonsShown(bool shown) {
    if (GameStat* stat = GameStat::instance()) {
        stat->FireBtnDisable(shown);
    }
}

void Mission::giftBoxesShown(bool shown) {
    if (GameStat* stat = GameStat::instance()) {
        stat->GiftBoxesState(shown);
    }
}

void Mission::playerHudRestored() {
    if (GameStat* stat = GameStat::instance()) {
        show(stat->GamePlayUI, true);
        show(stat->miniMapCanvas, true);
        // The crosshair belongs to the player's own parts, so it is asked for through them rather
        // than switched on like the two panels.
        askPlayer(stat->fpsPlayer.get(), [](PlayerFramePart& part) { part.showCrosshair(); });
    }
}

void Mission::squadHealth(float fraction) {
    if (const MyNPCWaveManager* manager = MyNPCWaveManager::instance()) {
        if (Image* bar = manager->companionHealthBar.get()) {
            // The value goes to the bar unchanged, so callers pass a share such as 0.25 for a
            // quarter, not health points.
            bar->setFillAmount(fraction);
        }
    }
}

}  // namespace fl
