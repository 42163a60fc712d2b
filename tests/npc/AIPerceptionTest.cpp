// What a soldier perceives in one perception step, and what the registry's target query picks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "npc/SoldierWorld.h"
#include "platform/input/InputSystem.h"
#include "support/SceneFields.h"

namespace fl::test {
namespace {

// Makes the player the soldier's target the way the registry's query does, without starting a fight.
void aimAtPlayer(SoldierWorld& yard, AI& brain) {
    // The second argument is the height to aim at, a quarter of the player's 1.8 m, which makes
    // 0.45.
    brain.targetPlayer(&yard.playerObject(), 0.25f * 1.8f);
}

// The first fields set the scene up, the last four hold the expected results of one perception
// step. The defaults describe a quiet player: not running, and with the last shot long past.
struct SightCase {
    const char* name;
    const char* soldier;  // template
    Vector3 at;
    float yaw;
    bool wall = false;
    bool running = false;
    double shotAgo = 100.0;  // seconds since the player's last shot
    bool silenced = false;
    // The four results are separate flags, not one state: a walking player behind the soldier is
    // both blocked and behind, while a heard shot leaves sight, blocked and behind all false.
    bool visible = false;
    bool blocked = false;
    bool behind = false;
    bool heard = false;
};

// The soldier stands still with its routines stopped, so only the perception step decides.
TEST(AIPerception, SightAndHearingOfThePlayerInOneStep) {
    // The player stays at the origin and the soldier stands on the z axis, so a yaw of 180 looks
    // at the player and 0 looks away. Cases come in pairs that differ in little: walking or
    // running behind at 20 m, a loud or silenced shot at 25 m.
    const std::vector<SightCase> cases = {
        {"in sight, 12 m, facing",
         "Enemy",
         {0, 0, 12},
         180,
         false,
         false,
         100,
         false,
         true,
         false,
         false,
         false},
        {"behind a wall", "Enemy", {0, 0, 20}, 180, true, false, 100, false, false, true, false, false},
        {"walking behind the soldier",
         "Enemy",
         {0, 0, 20},
         0,
         false,
         false,
         100,
         false,
         false,
         true,
         true,
         false},
        {"running behind the soldier",
         "Enemy",
         {0, 0, 20},
         0,
         false,
         true,
         100,
         false,
         true,
         false,
         false,
         false},
        {"out of range", "Enemy", {0, 0, 35}, 180, false, false, 100, false, false, true, false, false},
        {"a loud shot heard from behind",
         "Enemy",
         {0, 0, 25},
         0,
         false,
         false,
         0.5,
         false,
         false,
         false,
         false,
         true},
        {"a silenced shot is not heard",
         "Enemy",
         {0, 0, 25},
         0,
         false,
         false,
         0.5,
         true,
         false,
         true,
         true,
         false},
        {"the third side sees the player too",
         "Third",
         {0, 0, 12},
         180,
         false,
         false,
         100,
         false,
         true,
         false,
         false,
         false},
    };
    for (const SightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own yard, so neither the wall nor anything a soldier noticed carries
        // over to the next.
        SoldierWorld yard({.withWall = c.wall});
        AI& brain = yard.spawn(c.soldier, c.at, c.yaw, [](AI& b) { b.setStandWatch(true); });
        yard.run(1.3);  // past the soldier's first second
        // The routines are stopped before the flags are cleared; left running, they could fill
        // them again.
        brain.stopAllRoutines();
        brain.resetAwareness(false);
        // The player's stance and shot are set only now, after the settling run, so the soldier
        // has not already reacted to them.
        yard.stance().running = c.running;
        yard.player().silenced = c.silenced;
        yard.player().sinceShot = c.shotAgo;
        // The perception step judges the target it has, so the target must be set first.
        aimAtPlayer(yard, brain);
        brain.CanSeeTarget();
        EXPECT_EQ(brain.seesTarget(), c.visible);
        EXPECT_EQ(brain.sightIsBlocked(), c.blocked);
        EXPECT_EQ(brain.playerBehind(), c.behind);
        EXPECT_EQ(brain.heardThePlayer(), c.heard);
        // Losing sight does not drop the target: it stays the player in the blocked cases too.
        EXPECT_EQ(brain.targetObject(), &yard.playerObject());
    }
}

TEST(AIPerception, BehindIsRecomputedEveryStep) {
    SoldierWorld yard;
    AI& brain = yard.spawn("Enemy", {0, 0, 20}, 0, [](AI& b) { b.setStandWatch(true); });
    yard.run(1.3);
    brain.stopAllRoutines();
    aimAtPlayer(yard, brain);
    brain.CanSeeTarget();
    ASSERT_TRUE(brain.playerBehind());
    // Only the soldier's facing changes between the two steps; the player stays 20 m away, so a
    // flag kept from the first step would show up here.
    brain.transform().setRotation(Quaternion::fromEuler({0, 180, 0}));
    brain.CanSeeTarget();
    EXPECT_FALSE(brain.playerBehind());
    EXPECT_TRUE(brain.seesTarget());
}

// The player stands in plain sight 12 m ahead from the start, so only the passing of time
// separates the two halves.
TEST(AIPerception, NothingIsPerceivedInTheFirstSecondAfterSpawning) {
    SoldierWorld yard;
    AI& brain = yard.spawn("Enemy", {0, 0, 12}, 180, [](AI& b) { b.setStandWatch(true); });
    // This stops just short of the first second; the next run brings the total to 1.9 seconds,
    // well past it.
    yard.run(0.9);
    EXPECT_FALSE(brain.seesTarget());
    EXPECT_NE(brain.activity(), AI::Activity::Engaged);
    EXPECT_EQ(brain.animState(), AI::kIdleAnim);
    yard.run(1.0);
    EXPECT_TRUE(brain.seesTarget());
    EXPECT_EQ(brain.activity(), AI::Activity::Engaged);
}

// The fellow soldier is about 7 m away and the one of the third side 10 m, so a query that looked
// at distance alone would choose wrongly.
TEST(AIPerception, ASoldierOfAnotherFactionIsSeenAndOneOfItsOwnIsNeverChosen) {
    SoldierWorld yard;
    AI& enemy = yard.spawn("Enemy", {20, 0, 0}, 90, [](AI& b) { b.setStandWatch(true); });
    yard.spawn("Enemy", {24, 0, 6}, 0, [](AI& b) { b.setStandWatch(true); });
    AI& third = yard.spawn("Third", {30, 0, 0}, 0, [](AI& b) { b.setStandWatch(true); });
    yard.placePlayer({-40, 0, -40});  // far out of range
    yard.run(1.3);
    enemy.stopAllRoutines();
    NPCRegistry* registry = NPCRegistry::of(yard.world());
    ASSERT_NE(registry, nullptr);
    // The registry is asked directly, with the soldier's own range and faction; it writes its
    // choice into the soldier, which is read back below.
    registry->FindClosestTarget(enemy, enemy.transform().position(), enemy.attackRangeNow(),
                                enemy.factionNumber());
    ASSERT_EQ(enemy.targetSoldier(), &third);
    EXPECT_EQ(enemy.targetObject(), &third.gameObject());
    enemy.CanSeeTarget();
    EXPECT_TRUE(enemy.seesTarget());  // its fellow soldier stands off the line of sight
}

TEST(AIPerception, ASquadMateNeverTargetsThePlayerAndHoldsFireWithThePlayerInTheLine) {
    SoldierWorld yard;
    AI& squad = yard.spawn("Squad", {20, 0, 0}, 270, [](AI& b) { b.setStandWatch(true); });
    AI& enemy = yard.spawn("Enemy", {0, 0, 0}, 0, [](AI& b) { b.setStandWatch(true); });
    yard.placePlayer({10, 0, 0});  // between the two
    yard.run(1.3);
    squad.stopAllRoutines();
    enemy.stopAllRoutines();
    // With its routines stopped the mate would not look for a target itself, so the query is made
    // by hand as faction 1 with a range of 30 m.
    NPCRegistry::of(yard.world())->FindClosestTarget(squad, squad.transform().position(), 30.0f, 1);
    EXPECT_EQ(squad.targetSoldier(), &enemy);  // the player is nearer, but never its target
    squad.CanSeeTarget();
    // The enemy is chosen but not seen: the player stands halfway along the 20 m line between
    // them, and a sight that is blocked holds the fire.
    EXPECT_FALSE(squad.seesTarget());
    EXPECT_TRUE(squad.sightIsBlocked());
    yard.placePlayer({10, 0, 6});  // out of the line
    // The routines are still stopped, so the sight checked below comes from the direct call and
    // not from this short run.
    yard.run(0.05);
    squad.CanSeeTarget();
    EXPECT_TRUE(squad.seesTarget());
}

// The stance fields and the heard flag are the conditions, and the last field says whether the
// query must pick the player.
struct QueryCase {
    const char* name;
    float playerDistance;
    bool crouched;
    bool prone;
    bool heard;
    bool playerPicked;
};

// The enemy asks with its full range of 30 m and a sneak factor of 0.4; no soldier is near.
TEST(NPCRegistryQuery, ThePlayerIsPickedWithinTheRangeTheirStanceAllows) {
    // Crouching cuts the range to 30 * 0.4 = 12 m, so 20 m is out and 11 m is in. The prone pair
    // brackets 9 m. Having been heard cancels the cut, which is why the crouched player at 20 m is
    // then picked.
    const std::vector<QueryCase> cases = {
        {"standing at 20 m", 20, false, false, false, true},
        {"crouched at 20 m", 20, true, false, false, false},
        {"crouched at 11 m", 11, true, false, false, true},
        {"crouched at 20 m, heard", 20, true, false, true, true},
        {"prone at 8.9 m", 8.9f, false, true, false, true},
        {"prone at 9.1 m", 9.1f, false, true, false, false},
        {"standing at 31 m", 31, false, false, false, false},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierWorld yard;
        AI& enemy = yard.spawn("Enemy", {0, 0, c.playerDistance}, 180, [](AI& b) { b.setStandWatch(true); });
        yard.run(0.2);
        enemy.stopAllRoutines();
        // The heard flag is written after the routines stop, so it is still as the case wants it
        // when the query reads it.
        enemy.resetAwareness(c.heard);
        yard.stance().crouched = c.crouched;
        yard.stance().prone = c.prone;
        NPCRegistry::of(yard.world())
            ->FindClosestTarget(enemy, enemy.transform().position(), 30.0f, enemy.factionNumber());
        // Comparing with the expected flag covers both outcomes; the aim height is checked only
        // where the player was picked.
        EXPECT_EQ(enemy.targetObject() == &yard.playerObject(), c.playerPicked);
        if (c.playerPicked) {
            EXPECT_FLOAT_EQ(enemy.targetEye(), 0.25f * 1.8f);
            // The player is not a soldier, so the soldier target must be empty while the target
            // object is set.
            EXPECT_EQ(enemy.targetSoldier(), nullptr);
        }
    }
}

TEST(NPCRegistryQuery, OfTwoEquallyNearEnemiesTheFirstRegisteredIsChosenAndAHunterGetsThePlayer) {
    SoldierWorld yard;
    yard.placePlayer({-40, 0, -40});
    AI& asking = yard.spawn("Enemy", {0, 0, 0}, 0, [](AI& b) { b.setStandWatch(true); });
    // Both candidates are exactly 10 m away on opposite sides, so distance cannot decide and the
    // order of spawning does.
    AI& first = yard.spawn("Third", {10, 0, 0}, 0, [](AI& b) { b.setStandWatch(true); });
    yard.spawn("Third", {-10, 0, 0}, 0, [](AI& b) { b.setStandWatch(true); });
    yard.run(0.2);
    asking.stopAllRoutines();
    NPCRegistry& registry = *NPCRegistry::of(yard.world());
    registry.FindClosestTarget(asking, {0, 0, 0}, 30.0f, 2);
    EXPECT_EQ(asking.targetSoldier(), &first);
    // The last seen point is at the target's eyes, not its feet, so its height is the feet's
    // height plus the eye height.
    EXPECT_FLOAT_EQ(asking.lastSeenTargetAt().y, first.transform().position().y + first.eyeHeightAboveFeet());
    // The same soldier asks again as a hunter. The player is about 57 m off, beyond the 30 m
    // passed in, and is still chosen over the two soldiers nearby.
    test::loadFields(asking, {{"huntPlayer", true}});
    registry.FindClosestTarget(asking, {0, 0, 0}, 30.0f, 2);
    EXPECT_EQ(asking.targetObject(), &yard.playerObject());
}

TEST(NPCRegistryQuery, EntriesOfDestroyedSoldiersReadAsNoneAndUnregisterRemovesEveryCopy) {
    SoldierWorld yard;
    AI& a = yard.spawn("Enemy", {0, 0, 30}, 0, [](AI& b) { b.setStandWatch(true); });
    AI& b = yard.spawn("Enemy", {5, 0, 30}, 0, [](AI& s) { s.setStandWatch(true); });
    yard.run(0.1);
    NPCRegistry& registry = *NPCRegistry::of(yard.world());
    ASSERT_EQ(registry.liveNpcs().size(), 2u);
    registry.RegisterNPC(a);  // a second registration keeps one entry
    EXPECT_EQ(registry.liveNpcs().size(), 2u);
    // One call must be enough to remove the soldier even though it was registered twice.
    registry.UnregisterNPC(&a);
    EXPECT_FALSE(registry.isRegistered(a));
    // This soldier is destroyed without being unregistered here, and the list of live ones must
    // still end up empty.
    yard.world().destroy(b.gameObject());
    yard.run(0.1);
    EXPECT_TRUE(registry.liveNpcs().empty());
}

TEST(NPCRegistryQuery, TheMoveCommandSendsTheFollowersAndOnlyOneAnswers) {
    SoldierWorld yard;
    std::vector<AI*> squad;
    for (int i = 0; i < 3; ++i) {
        squad.push_back(&yard.spawn("Squad", {5.0f * static_cast<float>(i), 0, 30}, 0, [i](AI& b) {
            b.setStandWatch(true);
            // The first two follow the player and the third does not, so it serves as the control.
            test::loadFields(b, {{"followPlayer", i < 2}, {"moveToFx1", "click"}});
        }));
    }
    yard.run(0.2);
    NPCRegistry::of(yard.world())->MoveFolowingNpcs({8, 0, 8});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(squad[i]->onOrderedMove(), i < 2) << i;
        // Nobody follows afterwards: the order ends it for the first two, and the third never did.
        EXPECT_FALSE(squad[i]->followsPlayer()) << i;
    }
    // The ordered place becomes the soldier's new start point.
    EXPECT_EQ(squad[0]->startPoint(), (Vector3{8, 0, 8}));
    yard.run(8.0);
    // The follower had about 22 m to walk, from (5, 30) to (8, 8). The third began equally far
    // away and must still be more than 10 m off.
    EXPECT_LT(Vector3::distance(squad[1]->transform().position(), {8, 0, 8}), 3.0f);
    EXPECT_GT(Vector3::distance(squad[2]->transform().position(), {8, 0, 8}), 10.0f);
}

struct WalkerStanceCase {
    const char* name;
    const char* button;  // the stance control pressed once, none to stay standing
    float playerDistance;
    float capsuleHeight;  // the walker's capsule once it has settled
    bool playerPicked;
};

// The player's real body and controls: the stance a player takes through the controls is the stance the
// soldier's query judges by, and its eye height follows the shrunken capsule.
TEST(NPCRegistryQuery, ThePlayersWalkerStanceDecidesTheRangeAndTheAimHeight) {
    // The prone capsule is the crouched height divided by 1.15, about 1.087 m.
    const float proneHeight = 1.25f / 1.15f;
    const std::vector<WalkerStanceCase> cases = {
        {"standing at 20 m", nullptr, 20, 2.0f, true},
        {"crouched at 20 m", "Crouch", 20, 1.25f, false},
        {"crouched at 11 m", "Crouch", 11, 1.25f, true},
        {"prone at 8.9 m", "Prone", 8.9f, proneHeight, true},
        {"prone at 9.1 m", "Prone", 9.1f, proneHeight, false},
    };
    for (const WalkerStanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierWorld yard({.walkingPlayer = true});
        AI& enemy = yard.spawn("Enemy", {0, 0, c.playerDistance}, 180, [](AI& b) { b.setStandWatch(true); });
        yard.run(1.0);  // past the body's settling time and the first stance change's delay
        if (c.button != nullptr) {
            // The button is held for a tenth of a second and released, which makes one press; the
            // second that follows lets the capsule shrink to its final height.
            yard.engine().input().setButton(c.button, true);
            yard.run(0.1);
            yard.engine().input().setButton(c.button, false);
        }
        yard.run(1.0);
        const auto& walker = *yard.playerObject().getComponent<FPSRigidBodyWalker>();
        // std::string cannot be built from a null pointer, so the standing case puts in a literal
        // that matches neither stance, and both flags must then be false.
        ASSERT_EQ(walker.isCrouched(), std::string(c.button ? c.button : "") == "Crouch");
        ASSERT_EQ(walker.isProne(), std::string(c.button ? c.button : "") == "Prone");
        // The height is asserted before the query, so a failure of the walker is not mistaken for
        // one of the registry.
        ASSERT_NEAR(walker.capsuleHeight(), c.capsuleHeight, 0.01f);
        enemy.stopAllRoutines();
        enemy.resetAwareness(false);
        const Vector3 at = enemy.transform().position();
        NPCRegistry::of(yard.world())->FindClosestTarget(enemy, at, 30.0f, enemy.factionNumber());
        EXPECT_EQ(enemy.targetObject() == &yard.playerObject(), c.playerPicked);
        if (c.playerPicked) {
            // The aim height follows the real capsule: 0.5 standing, 0.3125 crouched and about
            // 0.27 prone.
            EXPECT_NEAR(enemy.targetEye(), 0.25f * c.capsuleHeight, 0.01f);
        }
    }
}

}  // namespace
}  // namespace fl::test
