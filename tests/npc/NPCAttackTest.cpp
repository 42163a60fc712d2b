// A soldier's weapon on its own: bursts, spread over seeded runs and where the damage goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "npc/SoldierWorld.h"
#include "platform/ui/Image.h"
#include "support/SceneFields.h"

namespace fl::test {
namespace {

struct Range {
    double low;
    double high;
};

// One enemy 10 m from the player with its brain's routines stopped; the test aims and fires for it.
class AimedShots {
  public:
    AimedShots(std::uint64_t seed, float inaccuracy) : yard_({}, seed) {
        brain_ = &yard_.spawn("Enemy", {0, 0, 10}, 180, [](AI& b) { b.setStandWatch(true); });
        yard_.run(0.2);
        brain_->stopAllRoutines();
        test::loadFields(weapon(), {{"inaccuracy", inaccuracy}, {"burstShots", 3}, {"randomShots", 0}});
    }

    NPCAttack& weapon() { return *brain_->attackComponent(); }
    SoldierTargetPlayer& player() { return yard_.player(); }

    // The brain's request for one attack at the player; the weapon carries the burst on.
    int burst() {
        brain_->ChangeTarget(&yard_.playerObject());
        brain_->stopAllRoutines();
        brain_->sawTargetAt(Vector3::up() * brain_->targetEye());
        const int before = weapon().totalShots();
        weapon().Fire();
        yard_.run(0.6);
        return weapon().totalShots() - before;
    }

  private:
    SoldierWorld yard_;
    AI* brain_ = nullptr;
};

// With a spread of ±0.5 m on each axis at 10 m, about two shots in three meet a standing player's
// 0.8 m wide capsule (the rest pass beside them or end short of them at the aim point).
TEST(NPCAttack, HitsPerBurstStayInsideTheirRangeOverSeededRuns) {
    constexpr int kBursts = 40;
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        AimedShots range(seed, 0.5f);
        int shots = 0;
        for (int i = 0; i < kBursts; ++i) {
            const int fired = range.burst();
            EXPECT_EQ(fired, 3);
            shots += fired;
        }
        const double share = static_cast<double>(range.player().hits.size()) / shots;
        const Range expected{0.5, 0.8};
        EXPECT_GE(share, expected.low);
        EXPECT_LE(share, expected.high);
        for (const SoldierTargetPlayer::Hit& hit : range.player().hits) {
            EXPECT_GE(hit.damage, 10.0f);
            EXPECT_LE(hit.damage, 20.0f);
        }
    }
}

TEST(NPCAttack, WithoutSpreadEveryShotHitsAndAloneABrainShotIsOneShot) {
    AimedShots range(1, 0.0f);
    EXPECT_EQ(range.burst(), 3);
    EXPECT_EQ(range.player().hits.size(), 3u);
    test::loadFields(range.weapon(), {{"burstShots", 0}});
    EXPECT_EQ(range.burst(), 1);
    EXPECT_EQ(range.player().hits.size(), 4u);
}

// A soldier in the yard, its own routines stopped, fires one aimed burst at the standing player.
void fireAtPlayer(SoldierWorld& yard, AI& soldier, double seconds) {
    soldier.stopAllRoutines();
    soldier.ChangeTarget(&yard.playerObject());
    soldier.stopAllRoutines();
    test::loadFields(*soldier.attackComponent(), {{"inaccuracy", 0.0f}});
    soldier.sawTargetAt(Vector3::up() * soldier.targetEye());
    soldier.attackComponent()->Fire();
    yard.run(seconds);
}

TEST(NPCAttack, AWallTakesTheShotAndTheSquadNeverHurtsThePlayer) {
    {
        SoldierWorld yard({.withWall = true});
        AI& enemy = yard.spawn("Enemy", {0, 0, 20}, 180, [](AI& b) { b.setStandWatch(true); });
        yard.run(0.2);
        fireAtPlayer(yard, enemy, 0.6);
        EXPECT_EQ(enemy.attackComponent()->totalShots(), 3);
        EXPECT_TRUE(yard.player().hits.empty());
    }
    {
        SoldierWorld yard;
        AI& squad = yard.spawn("Squad", {0, 0, 10}, 180, [](AI& b) { b.setStandWatch(true); });
        yard.run(0.2);
        fireAtPlayer(yard, squad, 0.6);
        EXPECT_EQ(squad.attackComponent()->totalShots(), 3);
        EXPECT_TRUE(yard.player().hits.empty());
    }
}

// Where the shot came from shows at the screen's edge: an enemy on the player's right is marked there; the
// squad, which never hurts the player, is never marked.
TEST(NPCAttack, AHitOnThePlayerMarksItsShooterOnTheHud) {
    const struct {
        const char* soldier;
        Vector3 at;
        const char* marker;  // nullptr: none shown
    } cases[] = {
        {"Enemy", {10, 0, 0}, "right"}, {"Enemy", {0, 0, -10}, "behind"}, {"Squad", {10, 0, 0}, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.soldier) + " at " + std::to_string(c.at.x) + ", " +
                     std::to_string(c.at.z));
        SoldierWorld yard({.withDamageIndicator = true});
        AI& shooter = yard.spawn(c.soldier, c.at, 0, [](AI& b) { b.setStandWatch(true); });
        yard.run(0.2);
        fireAtPlayer(yard, shooter, 0.3);
        const GameObject& marker = *yard.world().findIncludingInactive("Hud/Marker");
        EXPECT_EQ(marker.activeSelf(), c.marker != nullptr);
        if (c.marker != nullptr) {
            ASSERT_FALSE(yard.player().hits.empty());
            EXPECT_EQ(marker.getComponent<Image>()->picture, c.marker);
        }
    }
}

TEST(NPCAttack, AnEnemyHitByAnotherSoldierTurnsOnTheShooter) {
    SoldierWorld yard;
    yard.placePlayer({-40, 0, -40});
    AI& shooter = yard.spawn("Enemy", {0, 0, 0}, 0, [](AI& b) { b.setStandWatch(true); });
    AI& victim = yard.spawn("Third", {0, 0, 10}, 0, [](AI& b) { b.setStandWatch(true); });
    yard.run(0.2);
    shooter.stopAllRoutines();
    shooter.ChangeTarget(&victim.gameObject());
    shooter.stopAllRoutines();
    test::loadFields(*shooter.attackComponent(), {{"inaccuracy", 0.0f}});
    shooter.sawTargetAt(victim.transform().position() + Vector3::up() * 1.0f);
    shooter.attackComponent()->Fire();
    yard.run(0.05);
    EXPECT_EQ(victim.targetObject(), &shooter.gameObject());
    EXPECT_LT(victim.gameObject().getComponent<CharacterDamage>()->remainingHitPoints(), 100.0f);
}

}  // namespace
}  // namespace fl::test
