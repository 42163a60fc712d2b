/*
 * Follows a fired shot from the camera to whatever it strikes and checks who receives damage,
 * which effects are recorded, and how spread, push and recoil come out. The tests load the
 * fixture's range and, apart from the one that samples the spray directly, fire through the Fire
 * button. Results come from recording receivers in the scene and from the weapon's record of its
 * last shot. The list behind soldierHits() is shared by all tests and emptied whenever a
 * WeaponRange is constructed, so a test reads it before building another range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/Rigidbody.h"
#include "weapons/WeaponFixture.h"

namespace fl {
namespace {

using nlohmann::json;
using test::Range;
using test::RecordingProp;
using test::soldierHits;
using test::WeaponRange;

// One round per press, no spread, no kick: every shot goes where the camera looks.
const json kMarksman = {{"semiAuto", true},  {"fireRate", 0.3},       {"bulletsPerClip", 10},
                        {"bulletsLeft", 10}, {"bulletsToReload", 10}, {"damage", 25},
                        {"shotSpread", 0.0}, {"useWeaponKick", false}};

// Works on a copy of the base, so kMarksman stays the same for each test; keys in `more` win over
// its own.
json with(json base, const json& more) {
    base.update(more);
    return base;
}

// Counts effects of the latest shot that match both the kind and the flesh flag. A further shot
// before the call would change what is counted.
std::size_t effects(const WeaponBehavior& weapon, ShotEffect::Kind kind, bool flesh) {
    const auto& all = weapon.lastShotEffects();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [&](const ShotEffect& e) { return e.kind == kind && e.flesh == flesh; }));
}

struct PartCase {
    const char* name;
    float eyeHeight;
    bool wall;
    const char* partHit;  // nullptr: nothing reaches the soldier
};

// The heights follow from the fixture: the chest box spans 0.7 to 1.5 and the head sphere 1.53 to
// 1.83, so eyes at 1.1 and 1.68 meet one each and 2.2 passes above both. The wall reaches from 0
// to 3 and blocks the level shot at 1.1.
TEST(WeaponHits, TheRayStopsAtTheNearestSolidAndTheBodyPartStruckTakesTheHit) {
    const PartCase cases[] = {
        {"chest", 1.1f, false, "Chest"},
        {"head", 1.68f, false, "Head"},
        {"wall in between", 1.1f, true, nullptr},
        {"over the head", 2.2f, false, nullptr},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponRange range({.weapon = kMarksman, .wall = c.wall, .eyeHeight = c.eyeHeight});
        WeaponBehavior& weapon = range.start();
        // Two frames are enough for one press, and a semi-automatic weapon gives a single round
        // for it.
        EXPECT_EQ(range.fireFrames(2), 1);
        if (c.partHit == nullptr) {
            EXPECT_TRUE(soldierHits().empty());
            EXPECT_EQ(range.player().hitMarkers, 0);
            continue;
        }
        // The soldier's root object records into the same list, so a size of 1 also shows that the
        // hit is not delivered twice. ASSERT is needed because front() on an empty list is
        // undefined.
        ASSERT_EQ(soldierHits().size(), 1u);
        const auto& [part, hit] = soldierHits().front();
        EXPECT_EQ(part, c.partHit);
        EXPECT_FLOAT_EQ(hit.damage, 25.0f);
        EXPECT_TRUE(hit.isPlayer);
        EXPECT_FALSE(hit.isExplosion);
        EXPECT_FALSE(hit.isMissile);
        // The attacker is the weapon's own object, not the player, while the position below is the
        // camera's.
        EXPECT_EQ(hit.attacker, &weapon.gameObject());
        const Vector3 cam = range.engine().world().find("Player/Camera")->transform().position();
        EXPECT_NEAR(Vector3::distance(hit.attackerPos, cam), 0.0f, 1e-4f);
        // The look direction and the spray together: twice the unit forward with no spread.
        EXPECT_NEAR(hit.attackDir.z, 2.0f, 1e-3f);
        EXPECT_EQ(range.player().hitMarkers, 1);
        EXPECT_EQ(effects(weapon, ShotEffect::Kind::Impact, true), 1u);
        EXPECT_EQ(effects(weapon, ShotEffect::Kind::BulletMark, false), 0u);
    }
}

// The prop stands at z = 7, in front of the soldier at z = 10. A layer of -1 builds no prop at
// all.
struct RouteCase {
    const char* name;
    int propLayer;
    int mask;
    int propCalls;
    std::size_t soldierCalls;
};

// A layer outside the mask does not stop the ray, so the prop on layer 5 lets the shot through to
// the soldier under kShotMask. Once layer 5 is in the mask the same prop stops the shot, and
// nobody takes damage.
TEST(WeaponHits, TheLayerOfWhatIsStruckChoosesWhoTakesTheDamage) {
    const int all = test::kShotMask | (1 << 5);
    const RouteCase cases[] = {
        {"prop on layer 1", 1, all, 1, 0},
        {"prop on the default layer", 0, all, 1, 0},
        {"prop on a layer without receivers stops the shot", 5, all, 0, 0},
        {"prop on a layer the weapon does not hit", 5, test::kShotMask, 0, 1},
        {"characters left out of the mask", -1, test::kShotMask & ~(1 << 13), 0, 0},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponRange range({.weapon = with(kMarksman, {{"bulletMask", c.mask}}), .propLayer = c.propLayer});
        range.start();
        EXPECT_EQ(range.fireFrames(2), 1);
        GameObject* prop = range.engine().world().find("Prop");
        // The last case has no prop, so a missing object counts as zero calls.
        const int calls = prop != nullptr ? prop->getComponent<RecordingProp>()->calls : 0;
        EXPECT_EQ(calls, c.propCalls);
        EXPECT_EQ(soldierHits().size(), c.soldierCalls);
        // One marker for each hit that was delivered, whether to a prop or a soldier; a shot that
        // is merely stopped gives none.
        EXPECT_EQ(range.player().hitMarkers, c.propCalls + static_cast<int>(c.soldierCalls));
    }
}

// Only the chest is marked dead and the root stays alive, so the empty list also shows that the
// hit is not passed up to the soldier instead.
TEST(WeaponHits, ADeadSoldierTakesNoMoreDamageButStillShowsTheImpact) {
    WeaponRange range({.weapon = kMarksman});
    WeaponBehavior& weapon = range.start();
    // Set after start(), since the objects exist only once the scene is loaded.
    range.engine().world().find("Soldier/Chest")->getComponent<test::RecordingPart>()->alive = false;
    EXPECT_EQ(range.fireFrames(2), 1);
    EXPECT_TRUE(soldierHits().empty());
    EXPECT_EQ(effects(weapon, ShotEffect::Kind::Impact, true), 1u);
}

// A spread of 0.005 moves a pellet at most about 0.05 m sideways over the 9.8 m to the chest,
// whose half width is 0.3 m, so all eight must land there. The limit of three concerns the visible
// impacts; damage, markers and hitsThisShot() still count eight.
TEST(WeaponHits, EveryShotgunPelletResolvesButOnlyThreeShowFleshImpacts) {
    WeaponRange range(
        {.weapon = with(kMarksman, {{"projectileCount", 8}, {"shotSpread", 0.005}, {"damage", 12}})});
    WeaponBehavior& weapon = range.start();
    EXPECT_EQ(range.fireFrames(2), 1);
    EXPECT_EQ(weapon.loadedRounds(), 9);  // one round, whatever the pellets
    ASSERT_EQ(soldierHits().size(), 8u);
    for (const auto& record : soldierHits()) {
        EXPECT_EQ(record.part, "Chest");
        EXPECT_FLOAT_EQ(record.hit.damage, 12.0f);
    }
    EXPECT_EQ(range.player().hitMarkers, 8);
    EXPECT_EQ(weapon.hitsThisShot(), 8);
    EXPECT_EQ(effects(weapon, ShotEffect::Kind::Impact, true), 3u);
}

// Automatic fire with an interval of 0 gives a new shot each frame, and 500 rounds cover the 300
// frames without a reload. With the kick switched off by kMarksman, the camera stays level and the
// spread alone moves the impacts.
TEST(WeaponHits, SeededShotsStayInsideTheSpreadCone) {
    constexpr float kSpread = 0.05f;
    constexpr float kWallZ = 4.75f;  // the wall's face
    WeaponRange range({.weapon = with(kMarksman, {{"semiAuto", false},
                                                  {"fireRate", 0.0},
                                                  {"bulletsPerClip", 500},
                                                  {"bulletsLeft", 500},
                                                  {"shotSpread", kSpread}}),
                       .wall = true,
                       .soldier = false});
    WeaponBehavior& weapon = range.start();
    range.hold("Fire", true);
    float widest = 0.0f;
    for (int shot = 0; shot < 300; ++shot) {
        range.frames(1);
        const auto& all = weapon.lastShotEffects();
        const auto impact = std::find_if(
            all.begin(), all.end(), [](const ShotEffect& e) { return e.kind == ShotEffect::Kind::Impact; });
        ASSERT_NE(impact, all.end());
        // Dividing by the distance turns the impact's offset back into the slope of the shot:
        // 0.2375 m on the wall is 0.05, the full spread. For y the eye height of 1.1 is taken off
        // first. Each axis is limited on its own, so a corner may lie farther out than kSpread.
        const float x = std::abs(impact->point.x) / kWallZ;
        const float y = std::abs(impact->point.y - 1.1f) / kWallZ;
        EXPECT_LE(x, kSpread + 1e-4f);
        EXPECT_LE(y, kSpread + 1e-4f);
        widest = std::max({widest, x, y});
    }
    EXPECT_GT(widest, 0.9f * kSpread);  // the cone is filled, not just its middle
}

struct GrowthCase {
    int earlierShots;
    // Factor on shotSpread that limits the sideways and vertical offset.
    float growth;
};

// Up to the threshold of 4 earlier shots the factor stays at 1.2. Beyond it the factor is (earlier
// shots − 3) to the power 0.6: about 1.52 for 5 and 1.93 for 6. With a spread of 0.1 the limits
// are 0.12, 0.152 and 0.193.
TEST(WeaponHits, SpreadGrowsWithConsecutiveShotsPastTheRecoilThreshold) {
    const GrowthCase cases[] = {{0, 1.2f}, {4, 1.2f}, {5, std::pow(2.0f, 0.6f)}, {6, std::pow(3.0f, 0.6f)}};
    WeaponRange range({.weapon = with(kMarksman, {{"useRecoilIncrease", true},
                                                  {"shotsBeforeRecoil", 4},
                                                  {"aimDirRecoilIncrease", 2.0},
                                                  {"shotSpread", 0.1}})});
    WeaponBehavior& weapon = range.start();
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.earlierShots);
        float widest = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            // The count is passed in, so no rounds are fired and one weapon serves all cases. The
            // result is not normalised: z stays 1 and x and y are plain slopes.
            const Vector3 d = weapon.SprayDirection(c.earlierShots);
            EXPECT_FLOAT_EQ(d.z, 1.0f);
            widest = std::max({widest, std::abs(d.x), std::abs(d.y)});
        }
        EXPECT_LE(widest, 0.1f * c.growth + 1e-5f);
        // With 2000 draws on two axes the widest comes within 2% of the limit, which catches a
        // factor that is too small as well as one too large.
        EXPECT_GT(widest, 0.1f * c.growth * 0.98f);
    }
}

// Damage is 0, so the push cannot depend on it.
TEST(WeaponHits, AShotPushesALooseBody) {
    WeaponRange range({.weapon = with(kMarksman, {{"damage", 0}}), .looseBox = true});
    range.start();
    const Transform& crate = range.engine().world().find("Crate")->transform();
    const Vector3 before = crate.position();
    // Fire is held for a single frame instead of using fireFrames(), which runs one more after the
    // release; the velocity is to be read before later frames can change it.
    range.hold("Fire", true);
    range.frames(1);
    ASSERT_EQ(range.weapon().shotsFired(), 1);
    // force 200 along twice the unit forward on 2 kg: 2 m/s away from the shooter, at once.
    const Vector3 v = range.engine().world().find("Crate")->getComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.z, 2.0f, 1e-3f);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    range.hold("Fire", false);
    range.frames(6);
    // At 2 m/s six frames would cover 0.2 m; asking for 0.05 leaves room for the box to be slowed.
    EXPECT_GT(crate.position().z - before.z, 0.05f);
}

// Switches on the kick that kMarksman turns off. The strength is random within a range, so the
// checks use bounds instead of exact values.
TEST(WeaponHits, RecoilKicksTheViewAndClimbsIntoTheLook) {
    WeaponRange range({.weapon = with(kMarksman, {{"useWeaponKick", true}, {"useViewClimb", true}})});
    WeaponBehavior& weapon = range.start();
    const Transform& cam = range.engine().world().find("Player/Camera")->transform();
    EXPECT_EQ(range.fireFrames(2), 1);
    // Standing, not aiming: up 1.5…2 × 1.75 × kickUp, and a tenth of the way there.
    EXPECT_GT(weapon.recoilY(), 0.125f * 1.5f * 1.75f * 7.0f - 1e-4f);
    // With a kickUp of 7 the two bounds come to about 2.30 and 3.06, an eighth of the full kick of
    // 18.4 to 24.5.
    EXPECT_LT(weapon.recoilY(), 0.125f * 2.0f * 1.75f * 7.0f + 1e-4f);
    // The roll may go to either side, so its size is compared without the sign.
    EXPECT_GE(std::abs(weapon.rollKick()), 0.75f * 7.5f - 1e-4f);
    // A tenth of the way to a kick of 18°…24° up.
    EXPECT_GT(Quaternion::angle(cam.localRotation(), Quaternion::identity()), 1.5f);
}

}  // namespace
}  // namespace fl
