// The rewards a dead soldier drops, collected in the first mission scene: coins, ammunition and health.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/AutoKill.h"
#include "mission/AmmoPickup.h"
#include "mission/BulletsAllpickup.h"
#include "mission/GameStat.h"
#include "mission/HealthPickup.h"
#include "mission/MyNPCWaveManager.h"
#include "mission/PickupCoins.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/CameraControl.h"
#include "player/FPSPlayer.h"
#include "support/GameEngine.h"
#include "support/SceneFields.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Gives each test a fresh game in the first mission with 100 in cash, one frame already run, and a
// player whom shots cannot hurt.
class Pickups : public ::testing::Test {
  protected:
    // The cash is stored before the scene loads, and a frame runs before the player and the weapon
    // are looked up. Both are asserted here, so the tests can dereference player() and weapon()
    // without checking again.
    void SetUp() override {
        game_->store().setInt("Cash", 100);
        ASSERT_FALSE(game_->loadSceneNow(2));
        game_->frame(kFrame);
        ASSERT_NE(player(), nullptr);
        test::loadFields(
            *player(),
            {{"invulnerable", true}});  // the soldiers shoot at it; only pickups change its health here
        ASSERT_NE(weapon(), nullptr);
    }

    World& world() { return game_->world(); }
    // Goes from the main camera control to the body it belongs to, and gives null if any link is
    // absent.
    FPSPlayer* player() {
        const CameraControl* control = CameraControl::main();
        const GameObject* body = control != nullptr ? control->playerObject() : nullptr;
        return body != nullptr ? body->getComponent<FPSPlayer>() : nullptr;
    }
    WeaponBehavior* weapon() {
        const PlayerWeapons* inventory = world().findComponent<PlayerWeapons>();
        return inventory != nullptr ? inventory->current() : nullptr;
    }
    Vector3 feet() { return player()->transform().position(); }
    int cash() { return game_->store().getInt("Cash", 0); }
    // Gives "(hidden)" when the label is missing or not on screen, so comparing with a pickup's
    // text also proves that the text is visible.
    std::string collectedText() {
        const Text* text = GameStat::instance()->collectedLabel();
        return text != nullptr && text->gameObject().activeInHierarchy() ? text->text : "(hidden)";
    }
    // How often `clip` was played where a pickup lay.
    std::size_t pickupSounds(const std::string& clip) {
        // Matching the object's name as well keeps out the same clip when something else plays it.
        return game_->system<AudioSystem>()
            ->recorder()
            .select([&clip](const AudioEvent& e) {
                return e.kind == AudioEventKind::Play && e.clip == clip && e.object == "One shot audio";
            })
            .size();
    }

    // A copy of a reward template as a soldier drops it, at `offset` from the player's feet.
    GameObject* drop(const std::string& name, const Vector3& offset = {30, 1.2f, 0}) {
        // Templates live among the world's objects, so the name alone is not enough: a live copy
        // may share it, and so may a child inside another template.
        for (const auto& object : world().objects()) {
            if (object->isTemplate() && object->name() == name && object->transform().parent() == nullptr) {
                return world().spawn(*object, feet() + offset, Quaternion::identity());
            }
        }
        // This records a failure but does not stop the test, and the caller receives null.
        ADD_FAILURE() << "no template " << name;
        return nullptr;
    }
    void run(double seconds) { game_.runSeconds(seconds, kFrame); }

    test::GameEngine game_;
};

struct RefillCase {
    int ammo, ammoToAdd, maxAmmo, after;
    const char* text;
};

// The cases cover a refill cut short by the maximum, one that reaches it exactly and one well
// below it: 58 + 5 stops at 60 and says "Max Ammo", while 55 + 5 = 60 still reports the full 5.
TEST_F(Pickups, AnAmmunitionRefillTopsUpTheWeaponInHandToItsMaximum) {
    for (const RefillCase& c :
         {RefillCase{58, 5, 60, 60, "Max Ammo"}, RefillCase{55, 5, 60, 60, "Ammo Added+5"},
          RefillCase{10, 5, 60, 15, "Ammo Added+5"}}) {
        SCOPED_TRACE(std::to_string(c.ammo) + " + " + std::to_string(c.ammoToAdd));
        GameObject* pack = drop("AmmoReward");
        test::loadFields(*pack->getComponent<BulletsAllpickup>(), {{"ammoToAdd", c.ammoToAdd}});
        game_->frame(kFrame);
        // Loaded after the frame, directly before the pickup, so the sum starts from exactly these
        // counts.
        test::loadFields(*weapon(), {{"ammo", c.ammo}, {"maxAmmo", c.maxAmmo}});
        // The handle reads null once the object is destroyed, whereas the plain pointer would be
        // left dangling.
        const Handle<GameObject> held(pack);
        const std::size_t sounds = pickupSounds("reload");

        ASSERT_TRUE(pack->sendMessage("PickUpItem"));
        // The pickup's removal takes effect as the frame runs, so the handle is checked only after
        // it.
        game_->frame(kFrame);
        EXPECT_EQ(weapon()->spareRounds(), c.after);
        EXPECT_EQ(collectedText(), c.text);
        EXPECT_EQ(held.get(), nullptr);
        EXPECT_EQ(pickupSounds("reload"), sounds + 1);
    }
}

struct AmmoPackCase {
    int ammo, after;
    bool stays;
    const char* heard;
    const char* notHeard;
};

// A pack for one weapon, lying on the ground out of the player's way.
AmmoPickup& ammoPack(World& world, const Vector3& at, int weaponNumber) {
    GameObject& pack = world.createObject("RifleAmmo");
    pack.transform().setPosition(at);
    pack.setTag("Usable");
    pack.addComponent<BoxCollider>();
    AmmoPickup* ammo = pack.addComponent<AmmoPickup>();
    test::loadFields(*ammo, {{"weaponNumber", weaponNumber},
                             {"ammoToAdd", 30},
                             {"pickupSound", "reload"},
                             {"fullSound", "click"}});
    return *ammo;
}

// 10 + 30 = 40 uses the pack up with the "reload" sound. At 60 of 60 nothing can be added, so the
// pack stays where it is and "click" is heard instead.
TEST_F(Pickups, AWeaponsAmmunitionPackFillsItsWeaponAndStaysWhileTheWeaponIsFull) {
    for (const AmmoPackCase& c :
         {AmmoPackCase{10, 40, false, "reload", "click"}, AmmoPackCase{60, 60, true, "click", "reload"}}) {
        SCOPED_TRACE("ammo " + std::to_string(c.ammo));
        test::loadFields(*weapon(), {{"maxAmmo", 60}});
        AmmoPickup& pack = ammoPack(world(), feet() + Vector3{30, 0.5f, 0}, weapon()->number());
        game_->frame(kFrame);
        weapon()->setSpareRounds(c.ammo);
        const Handle<GameObject> held(&pack.gameObject());
        // The recorder keeps the sounds of the earlier case too, so the checks compare with the
        // counts taken here.
        const std::size_t heard = pickupSounds(c.heard), notHeard = pickupSounds(c.notHeard);

        pack.PickUpItem();
        game_->frame(kFrame);
        EXPECT_EQ(weapon()->spareRounds(), c.after);
        EXPECT_EQ(held.get() != nullptr, c.stays);
        EXPECT_EQ(pickupSounds(c.heard), heard + 1);
        EXPECT_EQ(pickupSounds(c.notHeard), notHeard);
        // The pack that was not used is removed, so it does not stay in the world after its case.
        if (GameObject* left = held.get()) {
            world().destroy(*left);
        }
    }
}

// 8 s is well past the six seconds after which a dropped reward disappears.
TEST_F(Pickups, AnAmmunitionPackDoesNotExpire) {
    const AmmoPickup& pack = ammoPack(world(), feet() + Vector3{30, 0.5f, 0}, weapon()->number());
    const Handle<GameObject> held(&pack.gameObject());
    run(8.0);
    EXPECT_NE(held.get(), nullptr);
}

// Each pack is worth 50 coins but counts as one pickup, hence 150 in cash, a count of 3 and "Coin
// Added+1" as the last text. They lie 2 units apart, at 30, 32 and 34.
TEST_F(Pickups, ThreeCoinPacksAddTheirCoinsAndCountAsThreeCoinPickups) {
    for (int i = 0; i < 3; ++i) {
        GameObject* pack = drop("CoinsReward", {30.0f + 2.0f * static_cast<float>(i), 1.2f, 0});
        game_->frame(kFrame);
        ASSERT_TRUE(pack->sendMessage("PickUpItem"));
    }
    game_->frame(kFrame);
    EXPECT_EQ(cash(), 100 + 150);
    EXPECT_EQ(MyNPCWaveManager::instance()->coinsCollected(), 3);
    EXPECT_EQ(collectedText(), "Coin Added+1");
    EXPECT_EQ(pickupSounds("InappSuccess"), 3u);
    // The level result shows them beside the level coins, which do not pay them a second time.
    MyNPCWaveManager& manager = *MyNPCWaveManager::instance();
    // Working out the result adds the 150 to the total on the label but leaves the stored cash
    // alone, since the packs were paid when they were collected.
    const int levelCoins = manager.SetGameCompleteTexts();
    EXPECT_EQ(manager.coinsLabel()->text, "150");
    EXPECT_EQ(manager.coinPacksLabel()->text, "3");
    EXPECT_EQ(manager.totalCashLabel()->text, std::to_string(levelCoins + 150));
    EXPECT_EQ(cash(), 100 + 150);
}

struct HealCase {
    float before, after;
};

// A pack heals 25: 100 becomes 125, and 190 stops at 200. At full health it changes nothing, yet
// it still shows its text and is used up, unlike a weapon's ammunition pack.
TEST_F(Pickups, AHealthPackHealsThePlayerUpToItsMaximumAndIsGoneAfterUse) {
    // The expected values below rely on this maximum, so the test stops if it differs.
    ASSERT_EQ(player()->maxHitPoints(), 200.0f);
    for (const HealCase& c : {HealCase{100, 125}, HealCase{190, 200}, HealCase{200, 200}}) {
        SCOPED_TRACE("health " + std::to_string(c.before));
        GameObject* pack = drop("HealthReward");
        game_->frame(kFrame);
        test::loadFields(*player(), {{"hitPoints", c.before}});
        const Handle<GameObject> held(pack);

        ASSERT_TRUE(pack->sendMessage("PickUpItem"));
        game_->frame(kFrame);
        EXPECT_EQ(player()->currentHitPoints(), c.after);
        EXPECT_EQ(collectedText(), "Health +25");
        EXPECT_EQ(held.get(), nullptr);
    }
}

// Two of the player's colliders can meet a pack in one physics step; the pack pays once.
TEST_F(Pickups, APackTouchedTwiceInOneStepIsCollectedOnce) {
    PickupCoins* coins = drop("CoinsReward")->getComponent<PickupCoins>();
    HealthPickup* health = drop("HealthReward", {32, 1.2f, 0})->getComponent<HealthPickup>();
    BulletsAllpickup* ammo = drop("AmmoReward", {34, 1.2f, 0})->getComponent<BulletsAllpickup>();
    game_->frame(kFrame);
    // The starting values leave room for a second payment to show: health would reach 150, and the
    // rounds 70 instead of 40, without a maximum hiding it.
    test::loadFields(*player(), {{"hitPoints", 100}});
    test::loadFields(*weapon(), {{"ammo", 10}, {"maxAmmo", 999}});
    // Both touches happen with no frame in between, so the packs are still there for the second
    // one and must themselves remember that they have paid.
    for (int touch = 0; touch < 2; ++touch) {
        coins->PickUpItem();
        health->PickUpItem();
        ammo->PickUpItem();
    }
    game_->frame(kFrame);
    EXPECT_EQ(cash(), 150);
    EXPECT_EQ(MyNPCWaveManager::instance()->coinsCollected(), 1);
    EXPECT_EQ(player()->currentHitPoints(), 125);
    EXPECT_EQ(weapon()->spareRounds(), 40);
}

// Each reward is checked 5.9 s and 6.1 s after its drop. One that expires must pay nothing, so the
// cash and the coin count stay as they were.
TEST_F(Pickups, ADroppedRewardLeftAloneIsGoneSixSecondsAfterItFell) {
    for (const char* name : {"CoinsReward", "AmmoReward", "HealthReward"}) {
        SCOPED_TRACE(name);
        const Handle<GameObject> pack(drop(name));
        run(5.9);
        EXPECT_NE(pack.get(), nullptr);
        run(0.2);
        EXPECT_EQ(pack.get(), nullptr);
    }
    EXPECT_EQ(cash(), 100);
    EXPECT_EQ(MyNPCWaveManager::instance()->coinsCollected(), 0);
}

// The player walks up to a health pack a soldier dropped in front of it: the pack falls, comes to rest on
// the ground, and heals the player when its walking capsule steps into the pack's reach.
TEST_F(Pickups, ThePlayerWalkingOntoADroppedHealthPackIsHealed) {
    const Vector3 view = CameraControl::main()->transform().forward();
    // Dropping the height and normalizing again keeps the pack exactly 4 units away along the
    // ground, even when the camera looks up or down.
    const Vector3 ahead = Vector3{view.x, 0.0f, view.z}.normalized();
    const float ground = feet().y;
    // Made aside and then moved ahead of the player, as a soldier places what it drops.
    const Handle<GameObject> pack(drop("HealthReward", Vector3{ahead.z, 0, -ahead.x} * 10.0f));
    // Starts 1.2 above the player's feet, so the pack has to fall; the 1.5 s that follow give it
    // time to settle.
    pack->transform().setPosition(feet() + ahead * 4.0f + Vector3{0, 1.2f, 0});
    run(1.5);
    ASSERT_NE(pack.get(), nullptr);
    EXPECT_NEAR(pack->transform().position().y, ground + 0.1f, 0.05f) << "the pack rests on the ground";
    EXPECT_LT(pack->getComponent<Rigidbody>()->velocity().length(), 0.05f);
    // If the pack were already within reach, it could be collected without any walking and the
    // rest would prove nothing.
    EXPECT_GT((pack->transform().position() - feet()).length(), 2.5f) << "it fell out of the player's reach";
    test::loadFields(*player(), {{"hitPoints", 100}});

    game_->input().setAxis("Joystick Move Y", 1.0f);
    // At most 3 s of walking after 1.5 s of falling makes 4.5 s, less than the six-second
    // lifetime, so a pack that disappears here was collected and did not expire.
    for (int frame = 0; frame < 60 * 3 && pack.get() != nullptr; ++frame) {
        game_->frame(kFrame);
    }
    // The axis keeps its value until cleared, so the player would otherwise go on walking.
    game_->input().clearAxis("Joystick Move Y");
    EXPECT_EQ(pack.get(), nullptr);
    EXPECT_EQ(player()->currentHitPoints(), 125);
    EXPECT_EQ(collectedText(), "Health +25");
    EXPECT_EQ(pickupSounds("pickup_health"), 1u);
}

// The soldier nearest the player is shot dead; its reward falls where it dropped it and lies there, ready
// to be picked up, until it expires.
TEST_F(Pickups, ASoldierShotDeadLeavesARewardThatRestsOnTheGroundUntilItExpires) {
    AutoKill autoKill(0.5);
    GameObject* reward = nullptr;
    // Looks for the reward after every frame, for up to 30 s, so it is found in the frame it
    // appears and the waits below count from the drop.
    for (int frame = 0; frame < 60 * 30 && reward == nullptr; ++frame) {
        game_->frame(kFrame);
        autoKill.frame(*game_);
        for (const auto& object : world().objects()) {
            const std::string& name = object->name();
            // The templates carry the same names as the dropped copies and must be skipped, as
            // must objects about to be destroyed.
            if (!object->isTemplate() && !object->isPendingDestroy() &&
                (name == "CoinsReward" || name == "AmmoReward" || name == "HealthReward")) {
                reward = object.get();
            }
        }
    }
    ASSERT_NE(reward, nullptr);
    const Handle<GameObject> held(reward);
    // The reward needs a trigger collider to notice the player; a solid one alone would only let
    // it rest on the ground.
    const bool hasReach = std::ranges::any_of(reward->getComponents<Collider>(),
                                              [](const Collider* c) { return c->isTrigger(); });
    EXPECT_TRUE(hasReach);
    run(2.0);
    ASSERT_NE(held.get(), nullptr);
    EXPECT_NEAR(held->transform().position().y, 0.1f, 0.05f);  // the desert floor is at 0
    EXPECT_LT(held->getComponent<Rigidbody>()->velocity().length(), 0.05f);
    // 2 + 4.1 = 6.1 s since the drop, just past the six-second lifetime.
    run(4.1);
    EXPECT_EQ(held.get(), nullptr);
}

}  // namespace
}  // namespace fl
