/*
 * A small scene is built as JSON, loaded into a test engine and played by button, wheel and pad
 * input, to check how the player's weapon holder starts, cycles, drops, picks up and quick-throws.
 * A Holder describes what the player carries, holderScene turns it into scene text, and Inventory
 * loads that text and offers helpers that press, wait and count. Tests that give input let the
 * start-up settle first, then act, run frames and read the holder's state. An Inventory has its
 * own engine and preference store, so nothing carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/services/PreferenceStore.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/SceneFields.h"
#include "support/TestEngine.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"
#include "weapons/WeaponPickup.h"

namespace fl {
namespace {

using nlohmann::json;
// Frame counts in the tests are times at this step: 20 frames are a third of a second, 60 frames
// one second.
constexpr float kFrame = 1.0f / 60.0f;
// Bits 0 and 13, so 1 + 8192 = 8193. The player object sits on layer 11, which the mask leaves
// out.
constexpr int kMask = (1 << 0) | (1 << 13);

// A holder with weapons 0 (empty hands) … 5 (a grenade); `owned` lists the weapons the player carries.
struct Holder {
    // With this list the holder counts two weapons, 3 and 5: the empty hands and the backup weapon
    // 1 are carried but not counted. Weapon 4 is owned whether it is listed or not.
    std::vector<int> owned{0, 1, 3, 5};
    // More than the six weapons that exist, so the inventory is never full unless a test lowers
    // the limit.
    int maxWeapons = 10;
    // Written to weapon 4 after the scene has loaded, replacing the 20 spare rounds that gun()
    // gives every weapon.
    int grenadeAmmo = 3;
    bool pickup = false;  // a pickup for weapon 2 in front of the player
};

// Describes one weapon component. All six start from the same full clip of 10 and 20 spare rounds,
// so the tests see differences only in ownership and in the special cases for 0 and 4.
json gun(int n, bool owned) {
    json w = {
        {"type", "WeaponBehavior"}, {"bulletMask", kMask},   {"haveWeapon", owned}, {"bulletsPerClip", 10},
        {"bulletsLeft", 10},        {"bulletsToReload", 10}, {"ammo", 20},          {"maxAmmo", 50}};
    if (n == 0) {
        w["unarmed"] = true;
    }
    // The grenade. update() replaces the clip size of 10 set above and adds the other keys. With
    // cycleSelect off, "next" goes from 3 to 5 even though 4 is owned, and with addsToTotalWeaps
    // off it stays out of ownedCount().
    if (n == 4) {
        w.update({{"fireOnRelease", true},
                  {"doReload", false},
                  {"cycleSelect", false},
                  {"bulletsPerClip", 1},
                  {"addsToTotalWeaps", false}});
    }
    // All weapons share one drop template, so droppedCopies() can count thrown weapons by a single
    // name.
    w["weaponDropObj"] = "@Dropped";
    return w;
}

// Returns the whole scene as text. The object names and nesting must agree with the paths in the
// weapon order and with the paths the tests look up, such as "Player/Camera/Weapons".
std::string holderScene(const Holder& h) {
    json weapons = json::array();
    json order = json::array();
    for (int n = 0; n < 5; ++n) {
        // Weapon 4 is forced to be owned here; a test that needs it missing clears haveWeapon
        // after loading.
        const bool owned = std::find(h.owned.begin(), h.owned.end(), n) != h.owned.end() || n == 4;
        // Every weapon starts inactive, so the one that activeWeapons() finds later was switched
        // on by the holder.
        weapons.push_back(
            {{"name", "W" + std::to_string(n)}, {"active", false}, {"components", {gun(n, owned)}}});
        // The position in this list becomes the weapon's number, so the paths must be added in the
        // order 0 to 5.
        order.push_back("Player/Camera/Weapons/W" + std::to_string(n));
    }
    // Weapon 5 is a rifle too, so cycling has three guns to step through.
    weapons.push_back(
        {{"name", "W5"},
         {"active", false},
         {"components", {gun(5, std::find(h.owned.begin(), h.owned.end(), 5) != h.owned.end())}}});
    // Added last so that W5 lands at index 5, after the five from the loop.
    order.push_back("Player/Camera/Weapons/W5");
    json holder = {{"name", "Weapons"},
                   {"position", {0.2, -0.2, 0.4}},
                   {"components",
                    {{{"type", "AudioSource"}, {"playOnAwake", false}},
                     {{"type", "AudioSource"}, {"playOnAwake", false}},
                     {{"type", "AudioSource"}, {"playOnAwake", false}},
                     {{"type", "PlayerWeapons"},
                      {"weaponOrder", order},
                      {"grenadeOrder", {"Player/Camera/Weapons/W4"}},
                      {"maxWeapons", h.maxWeapons}}}},
                   {"children", weapons}};
    // The holder hangs below the camera, which is 1.6 above the player's origin.
    json player = {{"name", "Player"},
                   {"tag", "Player"},
                   {"layer", 11},
                   {"components",
                    {{{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.4}},
                     {{"type", "InputControl"}}}},
                   {"children",
                    {{{"name", "Camera"},
                      {"position", {0, 1.6, 0}},
                      {"components", {{{"type", "Camera"}}}},
                      {"children", {holder}}}}}};
    // The box is 1 thick and centred at -0.5, which puts its top at height 0, under the player's
    // feet.
    json objects = {{{"name", "Floor"},
                     {"position", {0, -0.5, 0}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}},
                    player};
    // Offers weapon 2, which the default owned list lacks, so taking it is a real gain.
    if (h.pickup) {
        objects.push_back({{"name", "Pickup2"},
                           {"tag", "Usable"},
                           {"position", {0, 0.3, 2}},
                           {"components",
                            {{{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}},
                             {{"type", "WeaponPickup"}, {"weaponNumber", 2}}}}});
    }
    json dropped = {
        {"name", "Dropped"},
        {"components",
         {{{"type", "Rigidbody"}, {"mass", 2}}, {{"type", "BoxCollider"}, {"size", {0.1, 0.1, 0.6}}}}}};
    return json{{"name", "Holder"},
                {"settings", {{"navigation", false}}},
                {"objects", objects},
                {"templates", {dropped}}}
        .dump();
}

// Owns the engine and hands out references into its world, so these must not outlive the
// Inventory.
class Inventory {
  public:
    // With storeGun false the key stays absent, which is a different case from a saved 0. The
    // choice has to be stored before the scene loads, because the holder picks its first weapon
    // from it at start.
    explicit Inventory(const Holder& h = {}, int selectedGun = 3, bool storeGun = true)
        : engine_({{2, holderScene(h)}}, registerGameTypes) {
        if (storeGun) {
            engine_->store().setInt(PlayerWeapons::kSelectedGunKey, selectedGun);
        }
        EXPECT_FALSE(engine_->loadSceneNow(2));
        frames(1);
        // Grenade ammunition as the mission's counter would set it.
        weapon(4).setSpareRounds(h.grenadeAmmo);
    }
    Engine& engine() { return *engine_; }
    // Looked up again on each call instead of being kept, so it needs a loaded scene but holds no
    // pointer of its own.
    PlayerWeapons& inv() {
        return *engine_->world()
                    .findIncludingInactive("Player/Camera/Weapons")
                    ->getComponent<PlayerWeapons>();
    }
    // The result is dereferenced, so n must be a valid index, 0 to 5 in this scene.
    WeaponBehavior& weapon(int n) { return *inv().weaponAt(n); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_->frame(kFrame);
        }
    }
    // About 150 frames, leaving the weapon shown at load time to be ready before a test sends
    // input.
    void settle() { engine_.runSeconds(2.5, kFrame); }
    // A button pressed for one frame, then the switch allowed to finish.
    void press(const char* button) {
        // Held for exactly one frame, so a press asks for one action. The second that follows is
        // about 60 frames, long enough for a switch to end.
        engine_->input().setButton(button, true);
        frames(1);
        engine_->input().setButton(button, false);
        engine_.runSeconds(1.0, kFrame);
    }
    // The wheel value also lasts a single frame, so one call is one step; clearing it stops the
    // following frames from scrolling on.
    void wheel(float v) {
        engine_->input().setAxis("Mouse Scroll Wheel", v);
        frames(1);
        engine_->input().clearAxis("Mouse Scroll Wheel");
        engine_.runSeconds(1.0, kFrame);
    }
    // Counts each weapon's own active flag. The tests expect 1 even with empty hands, because
    // weapon 0 is an object too.
    int activeWeapons() {
        int n = 0;
        for (int i = 0; i < inv().weaponCount(); ++i) {
            n += weapon(i).gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }
    int droppedCopies() {
        int n = 0;
        for (const auto& o : engine_->world().objects()) {
            // The template carries the same name as its copies, so it has to be left out or the
            // count would start one too high.
            n += o->name() == "Dropped" && !o->isTemplate() ? 1 : 0;
        }
        return n;
    }

  private:
    test::TestEngine engine_;
};

// The order has indices 0 to 5, so 17 and -4 fall outside it, while 2 is inside but not owned. All
// of them, and the missing key, must end at weapon 0 rather than fail.
TEST(PlayerWeapons, TheSavedWeaponIsShownAtStartAndAnythingElseShowsEmptyHands) {
    struct Case {
        const char* name;
        int saved;
        bool stored;
        int shown;
    } const cases[] = {
        {"owned weapon 3", 3, true, 3},    {"weapon 2 not owned", 2, true, 0},
        {"beyond the order", 17, true, 0}, {"below the order", -4, true, 0},
        {"nothing saved", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inventory range({}, c.saved, c.stored);
        EXPECT_EQ(range.inv().currentNumber(), c.shown);
        // Compares addresses: the current weapon must be the very object at that index, not just
        // one with the same number.
        EXPECT_EQ(range.inv().current(), &range.weapon(c.shown));
        EXPECT_EQ(range.activeWeapons(), 1);
        for (int i = 0; i < range.inv().weaponCount(); ++i) {
            EXPECT_EQ(range.weapon(i).number(), i);
        }
        EXPECT_FALSE(range.weapon(1).isDroppable());  // the backup weapon
        // Weapon 4's index in the full weapon order, although it is the first and only entry of
        // the grenade order.
        EXPECT_EQ(range.inv().grenadeNumber(), 4);
    }
}

// Uses the engine directly because Inventory can only store an integer under the key.
TEST(PlayerWeapons, ASavedWeaponOfTheWrongTypeShowsEmptyHandsAndIsLogged) {
    test::TestEngine engine({{2, holderScene({})}}, registerGameTypes);
    engine->store().setString(PlayerWeapons::kSelectedGunKey, "rifle");
    ASSERT_FALSE(engine->loadSceneNow(2));
    engine->frame(kFrame);
    auto* inv = engine->world().find("Player/Camera/Weapons")->getComponent<PlayerWeapons>();
    EXPECT_EQ(inv->currentNumber(), 0);
    bool logged = false;
    // Searches the whole log for the phrase, so other lines before or after it do not matter.
    for (const auto& line : engine->log().lines()) {
        logged = logged || line.text.find("Selected_Gun is not a number") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

// Each case starts from weapon 3 with 1, 3 and 5 to cycle through. An expected value of 3
// therefore means that the switch was refused.
TEST(PlayerWeapons, SwitchingByKeyWheelAndPadWithItsRefusals) {
    struct Case {
        const char* name;
        std::function<void(Inventory&)> act;
        int expected;
    } const cases[] = {
        {"next from 3 is 5", [](Inventory& r) { r.press("Select Next Weapon"); }, 5},
        {"next twice wraps to 1 (empty hands are no longer owned)",
         [](Inventory& r) {
             // Goes 3 to 5, then past the end to 1: weapon 4 is out of the cycle and 0 is skipped.
             r.press("Select Next Weapon");
             r.press("Select Next Weapon");
         },
         1},
        {"previous from 3 is 1", [](Inventory& r) { r.press("Select Previous Weapon"); }, 1},
        {"wheel up is next", [](Inventory& r) { r.wheel(1.0f); }, 5},
        {"wheel down is previous, wrapping from 1 to 5",
         [](Inventory& r) {
             // Goes 3 to 1, then below 1 round to 5.
             r.wheel(-1.0f);
             r.wheel(-1.0f);
         },
         5},
        {"d-pad right is next",
         [](Inventory& r) {
             // One frame at full deflection must give one step only. The 60 frames at rest match
             // the wait in press(), which handles buttons but not axes.
             r.engine().input().setAxis("Xbox Dpad X", 1.0f);
             r.frames(1);
             r.engine().input().clearAxis("Xbox Dpad X");
             r.engine().input().setAxis("Xbox Dpad X", 0.0f);
             r.frames(60);
         },
         5},
        {"key 5", [](Inventory& r) { r.press("Select Weapon 5"); }, 5},
        {"key 2: not owned", [](Inventory& r) { r.press("Select Weapon 2"); }, 3},
        {"key 9: beyond the order", [](Inventory& r) { r.press("Select Weapon 9"); }, 3},
        {"holster", [](Inventory& r) { r.press("Holster Weapon"); }, 0},
        {"sprinting in the air",
         [](Inventory& r) {
             // The body state is reported before the press, so the switch request already finds
             // the player airborne and sprinting.
             r.inv().reportBody({.grounded = false, .sprintActive = true});
             r.press("Select Next Weapon");
         },
         3},
        {"swimming lowers the weapon",
         [](Inventory& r) {
             r.inv().reportBody({.lowersWeapon = true});
             r.press("Select Weapon 5");
         },
         3},
        {"an empty weapon hiding itself does not lock the switch",
         [](Inventory& r) {
             test::loadFields(r.weapon(3), {{"doReload", false}, {"ammo", 0}});
             r.press("Select Weapon 5");
         },
         5},
        {"during a grenade pull",
         [](Inventory& r) {
             // Only the start of a pull is reported and no throw follows, so the pull is still
             // under way when the key arrives.
             r.inv().grenadePullStarted();
             r.press("Select Weapon 5");
         },
         3},
        {"paused",
         [](Inventory& r) {
             // The key is pressed and released while time stands still. The 60 frames after time
             // resumes show that the request was dropped and not kept for later.
             r.engine().time().setTimeScale(0.0f);
             r.press("Select Weapon 5");
             r.engine().time().setTimeScale(1.0f);
             r.frames(60);
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case, so a reported body state or a started pull cannot leak into the
        // next one.
        Inventory range;
        range.settle();
        c.act(range);
        EXPECT_EQ(range.inv().currentNumber(), c.expected);
        EXPECT_EQ(range.activeWeapons(), 1);
    }
}

// Buttons are set by hand because press() would run past the whole switch. The second request
// comes one frame after the first; if it were queued, the run would end on weapon 1 instead of 5.
TEST(PlayerWeapons, ASwitchTakesItsTimeAndNoNewSwitchStartsMeanwhile) {
    Inventory range;
    range.settle();
    range.engine().input().setButton("Select Next Weapon", true);
    range.frames(1);
    range.engine().input().setButton("Select Next Weapon", false);
    EXPECT_TRUE(range.inv().isSwitching());
    EXPECT_EQ(range.inv().currentNumber(), 3);  // the old weapon is lowered first
    range.engine().input().setButton("Select Next Weapon", true);
    range.frames(1);
    range.engine().input().setButton("Select Next Weapon", false);
    // By now 22 frames, about 0.37 s, have passed since the first press: the new weapon is up, and
    // 40 frames later the switch is over as well.
    range.frames(20);
    EXPECT_EQ(range.inv().currentNumber(), 5);
    range.frames(40);
    EXPECT_FALSE(range.inv().isSwitching());
    EXPECT_EQ(range.inv().currentNumber(), 5);
}

TEST(PlayerWeapons, DroppingSelectsTheNextCountedWeaponThenTheBackup) {
    {
        Inventory range({.owned = {0, 1, 3, 5}}, 5);
        range.settle();
        ASSERT_EQ(range.inv().ownedCount(), 2);  // 3 and 5; the backup does not count
        range.engine().input().setButton("Drop Weapon", true);
        range.frames(1);
        range.engine().input().setButton("Drop Weapon", false);
        // Count and copy are read straight after the drop's own frame, before the switch to the
        // next weapon can finish.
        EXPECT_EQ(range.inv().ownedCount(), 1);
        EXPECT_EQ(range.droppedCopies(), 1);
        range.frames(60);
        EXPECT_EQ(range.inv().currentNumber(), 3);  // never the backup while a counted weapon is left
        // The switch away (in the drop's own frame) re-owns the weapon it leaves, as the versus respawn
        // needs; the thrown copy stays.
        EXPECT_TRUE(range.weapon(5).owned());
    }
    {
        // Weapon 5 is the only counted weapon here, so dropping it leaves just the backup to fall
        // back on.
        Inventory range({.owned = {0, 1, 5}}, 5);
        range.settle();
        range.press("Drop Weapon");
        EXPECT_EQ(range.inv().currentNumber(), 1);  // the last counted weapon dropped: the backup
        range.press("Drop Weapon");                 // the backup is never dropped
        EXPECT_EQ(range.inv().currentNumber(), 1);
        // The total after both presses: one copy from weapon 5 and none from the backup.
        EXPECT_EQ(range.droppedCopies(), 1);
    }
}

TEST(PlayerWeapons, PickingUpAWeaponGivesItAndAFullInventoryMakesRoom) {
    {
        Inventory range({.owned = {0, 1, 3}, .pickup = true}, 3);
        range.settle();
        // Sent straight to the pickup, so the test depends on neither aim nor a use button.
        range.engine().world().find("Pickup2")->sendMessage("PickUpItem");
        EXPECT_EQ(range.inv().ownedCount(), 2);
        range.frames(60);
        EXPECT_TRUE(range.weapon(2).owned());
        EXPECT_EQ(range.inv().currentNumber(), 2);
        EXPECT_EQ(range.engine().world().find("Pickup2"), nullptr);
        EXPECT_EQ(range.droppedCopies(), 0);
    }
    {
        // With a limit of 1, weapon 3 alone fills the inventory, since the backup does not count.
        // Taking weapon 2 must therefore throw 3 down first.
        Inventory range({.owned = {0, 1, 3}, .maxWeapons = 1, .pickup = true}, 3);
        range.settle();
        range.engine().world().find("Pickup2")->sendMessage("PickUpItem");
        EXPECT_EQ(range.droppedCopies(), 1);  // weapon 3 thrown down to make room
        range.frames(60);
        EXPECT_EQ(range.inv().currentNumber(), 2);
        EXPECT_TRUE(range.weapon(2).owned());
    }
}

TEST(PlayerWeapons, AQuickThrowNeedsAnOwnedGrenadeWithAmmunition) {
    struct Case {
        const char* name;
        bool owned;
        int ammo;
        bool throws;
    } const cases[] = {{"owned, 3 grenades", true, 3, true},
                       {"owned, none left", true, 0, false},
                       {"not owned", false, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inventory range({}, 3);
        // Overrides the ownership that gun() forces on weapon 4 and the 3 rounds set by the
        // Inventory constructor, before any frame in which the throw is asked for.
        test::loadFields(range.weapon(4), {{"ammo", c.ammo}, {"haveWeapon", c.owned}});
        range.settle();
        // Held for half a second, time enough for the grenade to come up and the pull to be
        // active. After release, two seconds cover the throw and the return to weapon 3.
        range.engine().input().setButton("Throw Grenade", true);
        range.frames(30);
        EXPECT_EQ(range.inv().quickThrowActive(), c.throws);
        EXPECT_EQ(range.inv().grenadePullActive(), c.throws);
        EXPECT_EQ(range.inv().currentNumber(), c.throws ? 4 : 3);
        range.engine().input().setButton("Throw Grenade", false);
        range.frames(120);
        // Checked in the refused cases too: a pull left active would block later weapon switches.
        EXPECT_FALSE(range.inv().grenadePullActive());  // never left stuck
        EXPECT_EQ(range.inv().currentNumber(), 3);
    }
}

TEST(PlayerWeapons, TheHolderFollowsTheCamera) {
    Inventory range;
    range.frames(2);
    const GameObject* camera = range.engine().world().find("Player/Camera");
    const Vector3 d = range.inv().transform().position() - camera->transform().position();
    // A squared distance, so the limit of 1e-8 allows 0.0001 units. The scene places the holder at
    // (0.2, -0.2, 0.4) from the camera, which would give 0.24 if it did not follow.
    EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 0.0f, 1e-8f);
}

}  // namespace
}  // namespace fl
