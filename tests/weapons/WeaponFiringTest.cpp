/*
 * Checks how a weapon spends rounds, reloads and reports bad settings by running whole frames of
 * the engine against a small scene. Each test builds a WeaponRange from JSON settings, loads its
 * scene, holds or releases buttons, and then reads the counters of WeaponBehavior. Talents go into
 * the preference store between those first two steps, because the weapon reads them when the scene
 * creates it. Time moves in steps of 1/60 s, so the expected numbers come from frame counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/services/PreferenceStore.h"
#include "weapons/WeaponFixture.h"

namespace fl {
namespace {

using nlohmann::json;
using test::Range;
using test::WeaponRange;

// Keys left out here keep the component's own defaults, which is where the 150 spare rounds
// expected in the tests below come from. A bulletsToReload as large as the magazine makes the
// reload a single step.
const json kRifle = {
    {"fireRate", 0.097}, {"bulletsPerClip", 30}, {"bulletsLeft", 30}, {"bulletsToReload", 30}};
const json kPistol = {{"semiAuto", true},
                      {"fireRate", 0.3},
                      {"bulletsPerClip", 12},
                      {"bulletsLeft", 12},
                      {"bulletsToReload", 12}};
// With bulletsToReload at 1 the magazine is filled shell by shell, which the shell reload test
// relies on.
const json kShotgun = {{"semiAuto", true},    {"fireRate", 0.8},  {"projectileCount", 8},
                       {"bulletsPerClip", 8}, {"bulletsLeft", 8}, {"bulletsToReload", 1}};
const json kKnife = {{"meleeSwingDelay", 0.25}, {"semiAuto", true}, {"fireRate", 0.6},
                     {"doReload", false},       {"ammo", 1},        {"nonReloadWeapon", true}};

// Takes the base by value, so the shared constants stay unchanged between cases. Keys in `more`
// replace those of the same name and new ones are added.
json with(json base, const json& more) {
    base.update(more);
    return base;
}

// Call before the scene is loaded; a level stored later is not seen by a weapon that already
// exists. Both keys are written: the item's unlock flag and its level.
void storeTalent(WeaponRange& range, int item, int level) {
    range.engine().store().setInt("ItemUnlocked_" + std::to_string(item), 1);
    range.engine().store().setInt("ItemUnlocked_" + std::to_string(item) + "_LvlNumber_", level);
}

struct FireCase {
    const char* name;
    json weapon;
    std::map<int, int> talents;  // talent item → level
    int rounds;                  // accepted in one held second at 60 frames per second
    // In the magazine after that second, so the starting count less the rounds, except for the
    // knife, which uses none up.
    int bulletsLeft;
    // Spare rounds afterwards, with any talent bonus included.
    int ammo;
};

// The rifle's 11 rounds show that time left over between frames is carried along: ten intervals of
// 0.097 s end at 0.97 s, inside the second, while rounding each up to six whole frames would give
// 10. Intervals shorter than a frame are capped at one round a frame, hence 60 of 100 rounds used
// and 40 left. These cases enlarge the magazine so that it cannot run dry first.
TEST(WeaponFiring, RoundsInAHeldSecondAndAmmunitionLeftPerWeaponAndFireMode) {
    const FireCase cases[] = {
        {"automatic rifle", kRifle, {}, 11, 19, 150},
        {"semi-automatic pistol", kPistol, {}, 1, 11, 150},
        {"burst of three", with(kRifle, {{"burstFire", true}, {"burstShots", 3}}), {}, 3, 27, 150},
        {"shotgun, eight pellets a round", kShotgun, {}, 1, 7, 150},
        {"knife: a melee weapon keeps a full magazine", kKnife, {}, 1, 30, 1},
        {"rapid fire level 4 on the rifle: once a frame",
         with(kRifle, {{"bulletsPerClip", 100}, {"bulletsLeft", 100}, {"bulletsToReload", 100}}),
         {{3, 4}},
         60,
         40,
         150},
        {"fire rate 0: once a frame",
         with(kRifle, {{"fireRate", 0.0}, {"bulletsPerClip", 100}, {"bulletsLeft", 100}}),
         {},
         60,
         40,
         150},
        {"more bullets level 2", kPistol, {{2, 2}}, 1, 11, 180},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponRange range({.weapon = c.weapon});
        // Must come before start(), which loads the scene and creates the weapon.
        for (const auto& [item, level] : c.talents) {
            storeTalent(range, item, level);
        }
        range.start();
        EXPECT_EQ(range.fireFrames(60), c.rounds);
        EXPECT_EQ(range.weapon().loadedRounds(), c.bulletsLeft);
        EXPECT_EQ(range.weapon().spareRounds(), c.ammo);
    }
}

// Each talent shows in a different number: item 2 at level 2 adds 30 to the 150 spare rounds, and
// item 3 at level 4 brings the interval from 0.097 down to 0.007 s. Item 4 at level 5 is kept and
// logged as stored, yet the reload time stays at 1.75 s.
TEST(WeaponFiring, TalentLevelsAreReadOnceAtCreationAndLogged) {
    WeaponRange range({.weapon = kRifle});
    storeTalent(range, 2, 2);
    storeTalent(range, 3, 4);
    storeTalent(range, 4, 5);  // no such level: logged, nothing changes
    WeaponBehavior& weapon = range.start();
    EXPECT_EQ(weapon.spareRounds(), 180);
    EXPECT_EQ(weapon.maxSpareRounds(), 1029);
    EXPECT_NEAR(weapon.fireInterval(), 0.007f, 1e-6f);
    EXPECT_FLOAT_EQ(weapon.reloadSeconds(), 1.75f);
    EXPECT_EQ(weapon.reloadTalent(), 5);
    EXPECT_TRUE(range.engine().log().contains("Ammo Lvl : 2"));
    EXPECT_TRUE(range.engine().log().contains("Fire Rate Lvl : 4"));
    EXPECT_TRUE(range.engine().log().contains("Reload Lvl : 5"));
    // Shown again, the weapon keeps what it has.
    weapon.gameObject().setActive(false);
    weapon.gameObject().setActive(true);
    EXPECT_EQ(weapon.maxSpareRounds(), 1029);
}

TEST(WeaponFiring, AnInactiveWeaponGetsItsTalentsWithTheScene) {
    WeaponRange range({.weapon = kPistol, .gunActive = false});
    storeTalent(range, 2, 1);
    // Loaded directly because start() would look the gun up with find(), while an inactive one
    // needs findIncludingInactive(). No frame runs either, so the bonus of 15 on 150 has to come
    // from the load itself.
    ASSERT_FALSE(range.engine().loadSceneNow(2));
    GameObject* gun = range.engine().world().findIncludingInactive("Player/Camera/Weapons/Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->getComponent<WeaponBehavior>()->spareRounds(), 165);
}

struct ReloadCase {
    int reloadLevel;
    double seconds;
};

// Level 0 stores nothing and so covers a player without the talent.
TEST(WeaponFiring, MagazineReloadTakesItsTimeWithAndWithoutTheReloadTalent) {
    const ReloadCase cases[] = {{0, 1.75}, {2, 0.75}, {3, 0.25}};
    for (const ReloadCase& c : cases) {
        SCOPED_TRACE(c.reloadLevel);
        WeaponRange range({.weapon = with(kRifle, {{"bulletsLeft", 20}, {"ammo", 5}})});
        if (c.reloadLevel > 0) {
            storeTalent(range, 4, c.reloadLevel);
        }
        WeaponBehavior& weapon = range.start();
        // The button is down for one frame, enough to start the reload, and is released so that it
        // cannot start another.
        range.hold("Reload", true);
        range.frames(1);
        range.hold("Reload", false);
        EXPECT_TRUE(weapon.isReloading());
        int frames = 0;
        // The limit of 300 frames, or 5 s, turns a reload that never ends into a failed
        // expectation instead of a hang.
        while (weapon.isReloading() && frames < 300) {
            range.frames(1);
            ++frames;
        }
        // The frame of the press is not counted and the end falls on a whole frame, so one and a
        // half frames of difference are allowed.
        EXPECT_NEAR(frames / 60.0, c.seconds, 1.5 / 60.0);
        // 20 in the magazine and 5 in reserve: 25 and none left.
        EXPECT_EQ(weapon.loadedRounds(), 25);
        EXPECT_EQ(weapon.spareRounds(), 0);
    }
}

// Starts with 5 of 8 shells and steps of 0.51 s. Left alone, the reload takes three shells from
// the reserve of 10, which leaves 7. With Fire held it stops after the second shell, at 7 loaded.
// Automatic fire is switched on so that a button held since early in the reload still gives a
// shot.
TEST(WeaponFiring, ShellReloadLoadsOneShellAStepAndFireInterruptsItOnlyAfterTwo) {
    const json shells =
        with(kShotgun, {{"semiAuto", false}, {"bulletsLeft", 5}, {"ammo", 10}, {"reloadTime", 0.51}});
    for (const bool holdFire : {false, true}) {
        SCOPED_TRACE(holdFire ? "fire held" : "fire released");
        WeaponRange range({.weapon = shells, .soldier = false});
        WeaponBehavior& weapon = range.start();
        range.hold("Reload", true);
        range.frames(1);
        range.hold("Reload", false);
        EXPECT_EQ(weapon.loadedRounds(), 6);  // the first shell goes in at once
        range.hold("Fire", holdFire);
        int most = weapon.loadedRounds();
        int shotAt = -1;
        // Ends at the first shot, or after 3 s when Fire is released, which leaves ample time for
        // three steps.
        for (int f = 0; f < 180 && shotAt < 0; ++f) {
            range.frames(1);
            // Keeps the highest count seen, since the shot that ends the loop takes a round out
            // again.
            most = std::max(most, weapon.loadedRounds());
            if (weapon.shotsFired() > 0) {
                shotAt = f;
            }
        }
        if (holdFire) {
            EXPECT_EQ(most, 7);
            // Two steps last 1.02 s, about 61 frames. One has already passed with the press and f
            // counts from 0, so 60 is the earliest index.
            EXPECT_GE(shotAt, 60);  // not before the second step was over
            EXPECT_FALSE(weapon.isReloading());
            EXPECT_EQ(weapon.shellsReloaded(), 0);
        } else {
            EXPECT_EQ(most, 8);
            EXPECT_EQ(weapon.spareRounds(), 7);
            EXPECT_EQ(weapon.shellsReloaded(), 0);  // the final step found the magazine full
        }
    }
}

// The reserve has to be empty as well as the magazine, otherwise the weapon would reload by itself
// instead of clicking.
TEST(WeaponFiring, AnEmptyWeaponClicksOncePerPress) {
    WeaponRange range(
        {.weapon = with(kRifle, {{"bulletsLeft", 0}, {"ammo", 0}, {"noammoSnd", "click.wav"}})});
    auto* audio = range.engine().system<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    audio->clips().add("click.wav", 0.1, 44100, 1);
    range.start();
    EXPECT_EQ(range.fireFrames(60), 0);
    EXPECT_EQ(audio->recorder().count(AudioEventKind::OneShot, "click.wav"), 1u);
    // fireFrames() let go of the button at the end of the first call, so this is a new press. The
    // recorder's count is cumulative: 2 means one more click.
    range.fireFrames(30);
    EXPECT_EQ(audio->recorder().count(AudioEventKind::OneShot, "click.wav"), 2u);
}

// Reload is never pressed. Three rounds are gone within about 0.2 s, and the rest of the half
// second adds no shot. The 2 s that follow outlast the 1.75 s reload, which moves 30 of the 60
// spare rounds into the magazine.
TEST(WeaponFiring, EmptyMagazineReloadsByItselfThenFiresAgain) {
    WeaponRange range({.weapon = with(kRifle, {{"bulletsLeft", 3}, {"ammo", 60}})});
    WeaponBehavior& weapon = range.start();
    EXPECT_EQ(range.fireFrames(30), 3);
    range.run(2.0);
    EXPECT_EQ(weapon.loadedRounds(), 30);
    EXPECT_EQ(weapon.spareRounds(), 30);
    EXPECT_GT(range.fireFrames(10), 0);
}

struct BadCase {
    const char* name;
    json weapon;
    // Part of the expected log text, not the whole message.
    const char* logged;
    int rounds;
};

// A bad setting either blocks the shot or falls back to something usable, and is named in the log
// both ways. A negative interval acts like 0 and fires once a frame, a burst of 0 fires one round,
// and a mask of 0 leaves the rifle its usual 11. Without magazine room or pellets no round is
// accepted, even though the rifle starts with 30 loaded.
TEST(WeaponFiring, SettingsThatGiveNoDefinedShotAreNamedAndHandled) {
    const BadCase cases[] = {
        {"negative fire rate",
         with(kRifle, {{"fireRate", -1.0}, {"bulletsPerClip", 100}, {"bulletsLeft", 100}}),
         "Weapon Gun: fireRate", 60},
        {"no magazine room", with(kRifle, {{"bulletsPerClip", 0}}), "Weapon Gun: bulletsPerClip 0", 0},
        {"no pellets", with(kRifle, {{"projectileCount", 0}}), "Weapon Gun: projectileCount 0", 0},
        {"burst of no shots", with(kRifle, {{"burstFire", true}, {"burstShots", 0}}),
         "Weapon Gun: a burst of 0", 1},
        {"layer mask 0", with(kRifle, {{"bulletMask", 0}}), "Weapon Gun: bulletMask is 0", 11},
        {"projectile slot without a pool", with(kPistol, {{"projectilePoolIndex", 9}}),
         "no projectile pool for slot 9", 1},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponRange range({.weapon = c.weapon});
        range.start();
        EXPECT_EQ(range.fireFrames(60), c.rounds);
        EXPECT_TRUE(range.engine().log().contains(c.logged));
        // A NaN or infinity produced by such a setting could reach the camera through the recoil
        // and would then stay in its rotation, so every component is checked.
        const Quaternion look = range.engine().world().find("Player/Camera")->transform().rotation();
        EXPECT_TRUE(std::isfinite(look.x) && std::isfinite(look.y) && std::isfinite(look.z) &&
                    std::isfinite(look.w));
    }
}

}  // namespace
}  // namespace fl
