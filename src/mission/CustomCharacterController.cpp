/*
 * Turns the player's contacts and button presses into mission progress. Trigger callbacks dispatch
 * on the other object's tag: entering a flag or terminal shows the shared gauge on GameStat,
 * staying fills it, and leaving resets it, while a full gauge leads to the capture or the hack.
 * The zone being taken is remembered in zone_, which the stay and exit callbacks use to keep
 * overlapping zones apart. The medkit count and selected weapon are loaded from GameConfiguration
 * on start, and each medkit used is written back.
 */
#include "mission/CustomCharacterController.h"

#include <algorithm>

#include "core/GameConfiguration.h"
#include "core/PlayerFrame.h"
#include "core/SoundService.h"
#include "core/WeaponStock.h"
#include "mission/EnemyCounter.h"
#include "mission/GameController.h"
#include "mission/GameStat.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/services/Log.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

namespace {

constexpr float kMedkitHealth = 100.0f;
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Linear mix of each channel: t at 0 gives a and at 1 gives b. From red to green, 0.5 gives (0.5,
// 0.5, 0, 1).
Color blend(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The gauge belongs to GameStat and is looked up on each use. Null means the scene has no outcome
// controller or no gauge image, so callers must check.
Image* gauge() {
    GameStat* stat = GameStat::instance();
    return stat != nullptr ? stat->flagImage.get() : nullptr;
}

void show(GameObject* object, bool shown) {
    if (object != nullptr) {
        object->setActive(shown);
    }
}

}  // namespace

void CustomCharacterController::describe(TypeBuilder<CustomCharacterController>& t) {
    t.field("medicKitUIAnimator", &CustomCharacterController::medicKitUIAnimator)
        .field("flagCapturedSound", &CustomCharacterController::flagCapturedSound)
        .field("fpSPlayer", &CustomCharacterController::fpSPlayer)
        .field("playerWeapons", &CustomCharacterController::playerWeapons)
        .field("medicKitText", &CustomCharacterController::medicKitText)
        .field("terminalHackSpeed", &CustomCharacterController::terminalHackSpeed)
        .field("terminalsToHack", &CustomCharacterController::terminalsToHack)
        .field("unlockedByHacking", &CustomCharacterController::unlockedByHacking)
        .field("objectiveTexts", &CustomCharacterController::objectiveTexts)
        .method("RefillPlayerHealth", &CustomCharacterController::RefillPlayerHealth)
        .method("SwitchUnlockedWeapons", &CustomCharacterController::SwitchUnlockedWeapons);
}

CustomCharacterController* CustomCharacterController::instance() {
    return SingleInstance<CustomCharacterController>::get();
}

void CustomCharacterController::onCreated() {
    // A second controller fails the claim and removes its whole game object, leaving the first as
    // the one instance() returns.
    if (!SingleInstance<CustomCharacterController>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    // The run keeps the mode it was started in; the counter writes "No" when it starts.
    infiniteMode_ = GameConfiguration::GetInfiniteMode();
}

void CustomCharacterController::onDestroyed() {
    SingleInstance<CustomCharacterController>::release(*this);
}

void CustomCharacterController::onStarted() {
    if (GameObject* animator = medicKitUIAnimator.get()) {
        medicKitImage = Handle<Image>(animator->getComponent<Image>());
    }
    // A negative saved count is raised to 0, so the label never starts below zero.
    totalMedicKitsAvailable =
        std::max(0, GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_MEDIKIT, 0));
    if (Text* text = medicKitText.get()) {
        text->text = std::to_string(totalMedicKitsAvailable);
    }
    CrntGun = GameConfiguration::GetIntegerKeyValue(GameConfiguration::kSelectedGunKey, 0);
    showObjective(0);
}

// The medkit's on-screen button or key, while the mission is being played.
void CustomCharacterController::update() {
    // A scene without GameStat still allows medkits; a time scale of 0 or a finished mission
    // blocks the key. RefillPlayerHealth itself does not check either, so other callers bypass
    // this condition.
    const GameStat* stat = GameStat::instance();
    if (engine().input().snapshot().pressed("Use Medkit") && engine().time().timeScale() > 0.0f &&
        (stat == nullptr || !stat->missionOver())) {
        RefillPlayerHealth();
    }
}

void CustomCharacterController::showObjective(std::size_t index) const {
    GameStat* stat = GameStat::instance();
    Text* text = stat != nullptr ? stat->objectiveText.get() : nullptr;
    // An index past the end leaves the current text alone, so a level may supply no texts, or only
    // the first.
    if (text != nullptr && index < objectiveTexts.size()) {
        text->text = objectiveTexts[index];
    }
}

// ---- Triggers -------------------------------------------------------------------------------------

void CustomCharacterController::enterPickup(GameObject& other, const char* method, const char* sound,
                                            const char* line) {
    // The sound and log line depend on the message being accepted; an object that does not take it
    // causes neither.
    if (!other.sendMessage(method)) {
        return;
    }
    SoundService::get().PlaySound(sound);
    engine().log().info(line);
}

void CustomCharacterController::onTriggerEnter(Collider& collider) {
    GameObject& other = collider.gameObject();
    const std::string& tag = other.tag();
    if (tag == "pickuphealthkit") {
        enterPickup(other, "PickUpItem", "pickup_health", "Medkit Worked");
    } else if (tag == "pickupcoins") {
        enterPickup(other, "PickUpItem", "terminal_hacked", "Coins Worked");
    } else if (tag == "pickupbullets") {
        enterPickup(other, "PickUpItem", "terminal_hacked", "Bullets Worked");
    } else if (tag == "WeaponGift") {
        if (GameStat* stat = GameStat::instance()) {
            show(stat->weaponGiftPanel.get(), true);
        }
    } else if (tag == "FinalDestination") {
        enterDestination(other);
    } else if (tag == "Flag" || tag == "Terminal") {
        // Entering only reveals the gauge. The filling happens in onTriggerStay, which also
        // decides which zone owns it.
        if (Image* g = gauge()) {
            g->gameObject().setActive(true);
        } else {
            engine().log().warning("CustomCharacterController: " + tag + " " + other.name() +
                                   " has no capture gauge in this scene; it cannot be taken");
        }
    }
}

void CustomCharacterController::enterDestination(GameObject& other) {
    other.setTag("Untagged");  // it fires once
    engine().log().info("Triggered");
    // The level controller takes precedence, and the wave manager is told only when there is none.
    // The tag is already cleared by now, so a second entry does nothing even if neither was found.
    if (GameController* level = GameController::instance()) {
        level->SetLevelComplete();
        return;
    }
    MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    if (manager == nullptr) {
        engine().log().warning("CustomCharacterController: no mission to complete at the destination");
        return;
    }
    manager->ObjectiveComplete("destination reached");
}

void CustomCharacterController::onTriggerStay(Collider& collider) {
    GameObject& other = collider.gameObject();
    const bool flag = other.compareTag("Flag");
    if (!flag && !other.compareTag("Terminal")) {
        return;
    }
    // One zone fills the gauge at a time: the first one stood in, until it is taken or left.
    if (const GameObject* current = zone_.get();
        current != nullptr && current != &other && current->activeInHierarchy()) {
        return;
    }
    // Reached when no zone is held, when this one already is, or when the held one is gone or
    // inactive. A zone switched off halfway therefore cannot keep the gauge from the others.
    zone_ = Handle<GameObject>(&other);
    const GameStat* stat = GameStat::instance();
    if (stat == nullptr) {
        return;
    }
    fillGauge(other, flag ? stat->flagFillImageSpeed : terminalHackSpeed);
}

void CustomCharacterController::fillGauge(GameObject& zone, float speed) {
    Image* g = gauge();
    if (g == nullptr) {
        return;
    }
    // Speed is a share of the gauge per second of fixed time: at 0.5, a gauge starting from empty
    // is full after 2 seconds.
    g->setFillAmount(g->fillAmount + speed * engine().time().fixedDeltaTime());
    g->color = blend(kRed, kGreen, g->fillAmount);
    if (g->fillAmount < 1.0f) {
        return;
    }
    g->gameObject().setActive(false);
    // The tag is read before either handler runs, because terminalHacked changes it.
    if (zone.compareTag("Flag")) {
        flagCaptured(zone);
    } else {
        terminalHacked(zone);
    }
    // Emptied and released only after the handler, so the next zone starts from 0 and can claim
    // the gauge at once.
    g->setFillAmount(0.0f);
    zone_ = {};
}

void CustomCharacterController::flagCaptured(GameObject& flag) {
    // The mode saved in onCreated decides who keeps the tally: the enemy counter is told under
    // "No", this object counts under "Yes", and any other value records nothing. The sound and the
    // flag's removal follow in every case.
    if (infiniteMode_ == "No") {
        if (EnemyCounter* counter = EnemyCounter::instance()) {
            counter->FlagCaptured();
        }
    } else if (infiniteMode_ == "Yes") {
        ++flagCapturedNumbers;
    }
    if (AudioSource* sound = flagCapturedSound.get()) {
        sound->play();
    }
    flag.setActive(false);  // captured once; its minimap marker goes with it
}

void CustomCharacterController::terminalHacked(GameObject& terminal) {
    // Without the tag, onTriggerStay ignores the terminal, so a player who stays inside cannot
    // hack it again and raise the count twice.
    terminal.setTag("Untagged");
    SoundService::get().PlaySound("terminal_hacked");
    ++terminalsHacked;
    engine().log().info("Terminal hacked: " + std::to_string(terminalsHacked) + " of " +
                        std::to_string(terminalsToHack));
    // With terminalsToHack at 2, the first hack leaves 1 < 2 and returns here; the second goes on
    // to show the unlocked objects and the second objective text.
    if (terminalsHacked < terminalsToHack) {
        return;
    }
    for (const Handle<GameObject>& object : unlockedByHacking) {
        show(object.get(), true);
    }
    showObjective(1);
}

// The colour is reset along with the amount because fillGauge recolours the image only while
// filling; otherwise the gauge would reappear in its last blend.
void CustomCharacterController::resetGauge(bool hide) {
    if (Image* g = gauge()) {
        g->setFillAmount(0.0f);
        g->color = kRed;
        if (hide) {
            g->gameObject().setActive(false);
        }
    }
}

void CustomCharacterController::onTriggerExit(Collider& collider) {
    GameObject& other = collider.gameObject();
    if (other.compareTag("Flag") || other.compareTag("Terminal")) {
        if (zone_.get() != &other) {
            return;  // not the zone being taken: its gauge goes on
        }
        // Leaving early loses all progress: a gauge at 0.9 goes back to 0 and must be filled from
        // the start.
        engine().log().info(other.compareTag("Flag") ? "Away From Flag" : "Away From Terminal");
        zone_ = {};
        resetGauge(true);
    } else if (other.compareTag("WeaponGift")) {
        if (GameStat* stat = GameStat::instance()) {
            show(stat->weaponGiftPanel.get(), false);
        }
    }
}

// A door opens once: it no longer blocks the way.
void CustomCharacterController::onCollisionEnter(const Collision& collision) {
    GameObject& other = collision.gameObject();
    if (!other.compareTag("Door")) {
        return;
    }
    // Clearing the tag makes later contacts return early. Only colliders on the door object itself
    // are switched off, not those on other objects.
    other.setTag("Untagged");
    for (Collider* c : other.getComponents<Collider>()) {
        c->setEnabled(false);
    }
}

// ---- Buttons --------------------------------------------------------------------------------------

void CustomCharacterController::RefillPlayerHealth() {
    engine().log().info("Medic Button Clicked");
    if (totalMedicKitsAvailable < 1) {
        return;
    }
    // A medkit heals; it never lowers health or its maximum.
    askPlayer(fpSPlayer.get(), [](PlayerFramePart& part) { part.restoreHealth(kMedkitHealth); });
    // Saved at once under the key that onStarted reads, so the next start sees the reduced count.
    // Going from 1 to 0 makes the next click stop at the check above.
    --totalMedicKitsAvailable;
    GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_MEDIKIT,
                                          std::max(totalMedicKitsAvailable, 0));
    if (Text* text = medicKitText.get()) {
        text->text = std::to_string(totalMedicKitsAvailable);
    }
}

WeaponInventory* CustomCharacterController::inventory() const {
    const GameObject* holder = playerWeapons.get();
    return holder != nullptr ? holder->getComponent<WeaponInventory>() : nullptr;
}

// Without the shop's catalogue in the scene, a weapon counts as owned when the inventory carries it.
bool CustomCharacterController::weaponOwned(int gunIndex) const {
    // Null covers both a missing inventory and an index it has no stock for, and both count as not
    // owned.
    const WeaponInventory* inv = inventory();
    const WeaponStock* w = inv != nullptr ? inv->stockAt(gunIndex) : nullptr;
    return w != nullptr && w->owned();
}

void CustomCharacterController::SwitchUnlockedWeapons(int gunIndex) {
    GameStat* stat = GameStat::instance();
    if (stat != nullptr) {
        // The zoom overlay is hidden before the switch, and this happens even if the requested
        // weapon turns out not to be owned.
        if (GameObject* zoom = stat->zoomImage.get(); zoom != nullptr && zoom->activeSelf()) {
            zoom->setActive(false);
        }
    }
    // CrntGun changes only for an owned weapon, yet the steps below run either way. With weapon 2
    // selected and an unowned 5 requested, switchTo still receives 2. EnemyCounter also calls this
    // method, when the picked-up weapon is spent.
    if (weaponOwned(gunIndex)) {
        CrntGun = gunIndex;
    } else {
        engine().log().info("CustomCharacterController: weapon " + std::to_string(gunIndex) +
                            " is not owned; weapon " + std::to_string(CrntGun) + " stays");
    }
    if (stat != nullptr) {
        stat->WeaponSelectionPanel();
    }
    if (WeaponInventory* inv = inventory()) {
        inv->switchTo(CrntGun);
    }
    SoundService::get().PlayBtnClickSound();
}

}  // namespace fl
