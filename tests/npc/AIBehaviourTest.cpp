// Soldiers over whole fights: patrols, noticing, hunting, shooting, losing the target, the squad mate and
// two factions; and the set-up faults that must leave a soldier standing rather than crash or hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "npc/SoldierWorld.h"
#include "npc/WaypointGroup.h"
#include "platform/navigation/NavMeshAgent.h"
#include "support/SceneFields.h"

namespace fl::test {
namespace {

// Runs until `done` holds, at most `seconds`; true when it held.
bool runUntil(SoldierWorld& yard, const std::function<bool()>& done, double seconds) {
    // The condition is checked after each frame, not before the first, so one frame runs even when
    // it already holds. With no time to spend, the loop body is skipped and the answer is false.
    // Since the return comes on the very frame the condition turned true, callers can measure
    // distances straight afterwards.
    for (double t = 0.0; t < seconds; t += SoldierWorld::kFrame) {
        yard.engine().frame(SoldierWorld::kFrame);
        if (done()) {
            return true;
        }
    }
    return false;
}

// One soldier is taken through its whole cycle in a single yard: each stage waits for the state
// the next one starts from, so a failed stage ends the test at its ASSERT rather than confusing
// the later checks.
TEST(AIBehaviour, PatrolsNoticesHuntsAttacksAndPatrolsAgainOnceTheTargetDies) {
    SoldierWorld yard;
    yard.placePlayer({-40, 0, 40});  // far away: the fight is between two soldiers
    AI& enemy = yard.spawn("Enemy", {30, 0, -35}, 0, [&yard](AI& b) {
        // The route is given by its name, so the loader also gets the world to find it in; fields
        // with plain values are loaded without it.
        test::loadFields(b, {{"waypointGroup", "Route"}}, &yard.world());
    });
    yard.run(3.0);
    ASSERT_EQ(enemy.activity(), AI::Activity::Patrolling);
    EXPECT_EQ(enemy.animState(), AI::kMovingAnim);

    // A weak soldier of the third side stands unarmed 24 m ahead of the route's end.
    AI& victim = yard.spawn("Weak", {30, 0, 14}, 180, [](AI& b) { b.setStandWatch(true); });
    // Both the component and its firing are switched off, so the victim cannot shoot back and the
    // enemy's progress does not depend on luck in a duel.
    victim.attackComponent()->setEnabled(false);
    victim.attackComponent()->holdFire();
    // The fight runs on past the victim's death, so the death check goes through a handle instead
    // of the reference.
    Handle<GameObject> victimObject(&victim.gameObject());
    ASSERT_TRUE(runUntil(
        yard, [&] { return enemy.activity() == AI::Activity::Engaged; }, 20.0));
    EXPECT_EQ(enemy.targetObject(), victimObject.get());

    // It closes in to its shooting range, then stops and fires.
    ASSERT_TRUE(runUntil(
        yard, [&] { return enemy.attackTriggerCount() > 0; }, 20.0));
    // This is measured on the frame in which the first trigger was counted, before either soldier
    // can move further.
    EXPECT_LT(Vector3::distance(enemy.transform().position(), victim.transform().position()),
              enemy.shootingRange());
    ASSERT_TRUE(runUntil(
        yard, [&] { return SoldierWorld::dead(victimObject); }, 30.0));
    EXPECT_GT(enemy.attackComponent()->totalShots(), 0);

    // The dead target is dropped and the patrol goes on.
    ASSERT_TRUE(runUntil(
        yard, [&] { return enemy.activity() == AI::Activity::Patrolling; }, 5.0));
    EXPECT_EQ(enemy.targetObject(), nullptr);
    // The activity value alone would not show that the soldier walks again, so its place is
    // compared over three seconds.
    const Vector3 before = enemy.transform().position();
    yard.run(3.0);
    EXPECT_GT(Vector3::distance(before, enemy.transform().position()), 2.0f);
}

// The order of waypoints is collected as the soldier walks, then compared as a whole with one trip
// out and back.
TEST(AIBehaviour, PatrolWalksTheRouteBackAndForth) {
    SoldierWorld yard;
    yard.placePlayer({-40, 0, 40});
    AI& enemy = yard.spawn("Enemy", {30, 0, -32}, 0, [&yard](AI& b) {
        test::loadFields(b, {{"waypointGroup", "Route"}}, &yard.world());
    });
    std::vector<int> visited;
    runUntil(
        yard,
        [&] {
            // A number is stored only when it differs from the last one, so the many frames spent
            // on the way to one waypoint leave a single entry.
            if (visited.empty() || visited.back() != enemy.waypointNumber()) {
                visited.push_back(enemy.waypointNumber());
            }
            // The result of the wait is not asserted: if the 40 seconds run out first, the list is
            // too short and the comparison below fails, showing how far the soldier came.
            return visited.size() >= 5;
        },
        40.0);
    // The middle waypoint appears twice because the walk turns round at the last one; a route that
    // wrapped would give 0, 1, 2, 0, 1.
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 1, 0}));
}

TEST(AIBehaviour, EnemiesFireAtThePlayerAndTheirHitsCarryTheShooter) {
    SoldierWorld yard;
    AI& enemy = yard.spawn("Enemy", {0, 0, 25}, 180);
    ASSERT_TRUE(runUntil(
        yard, [&] { return !yard.player().hits.empty(); }, 20.0));
    // The first hit is the one examined, as it comes from the place where the soldier chose to
    // open fire.
    const SoldierTargetPlayer::Hit& hit = yard.player().hits.front();
    EXPECT_EQ(hit.attacker, &enemy.gameObject());
    EXPECT_GE(hit.damage, 10.0f);
    EXPECT_LE(hit.damage, 20.0f);
    EXPECT_FALSE(hit.melee);
    // It came in to its shooting range to fire.
    EXPECT_LT(Vector3::distance(hit.attackerPosition, {0, 0, 0}), enemy.shootingRange());
}

TEST(AIBehaviour, TheSquadMateFollowsThePlayerAndFightsTheEnemiesItFinds) {
    SoldierWorld yard;
    yard.placePlayer({-30, 0, -30});
    AI& squad = yard.spawn("Squad", {-30, 0, -25}, 0, [](AI& b) {
        b.setStandWatch(true);
        // This field is set before the command below, which is expected to turn it into following.
        test::loadFields(b, {{"followOnUse", true}});
    });
    yard.run(1.5);
    squad.CommandNPC();
    ASSERT_TRUE(squad.followsPlayer());
    // The player moves only after the order. The mate is then 25 m away, from (-30, -25) to (-10,
    // -10), so coming within 3 m shows that it really followed.
    yard.placePlayer({-10, 0, -10});
    ASSERT_TRUE(runUntil(
        yard,
        [&] {
            return Vector3::distance(squad.transform().position(), {-10, 0, -10}) < 3.0f;
        },
        15.0));

    // The enemy appears only once the mate has arrived, so a fight cannot interrupt the walk
    // tested above. It stands about 18 m from the player's place.
    AI& enemy = yard.spawn("Weak", {0, 0, 5}, 0, [](AI& b) { b.setStandWatch(true); });
    enemy.attackComponent()->holdFire();  // it cannot shoot back
    Handle<GameObject> enemyObject(&enemy.gameObject());
    ASSERT_TRUE(runUntil(
        yard, [&] { return SoldierWorld::dead(enemyObject); }, 30.0));
    EXPECT_GT(squad.attackComponent()->totalShots(), 0);
    // An empty list also rules out the mate's own bullets striking the player it guards.
    EXPECT_TRUE(yard.player().hits.empty());
    // Back at the player's side.
    yard.placePlayer({-20, 0, -20});
    EXPECT_TRUE(runUntil(
        yard,
        [&] {
            return Vector3::distance(squad.transform().position(), {-20, 0, -20}) < 3.0f;
        },
        20.0));
}

TEST(AIBehaviour, SoldiersOfTwoFactionsFightEachOtherAndLeaveTheirOwnAlone) {
    SoldierWorld yard;
    yard.placePlayer({-40, 0, -40});
    std::vector<Handle<GameObject>> enemies, thirds;
    for (int i = 0; i < 2; ++i) {
        // The two pairs stand at x = 10 and x = 14, each soldier 20 m from the opponent facing it.
        const float x = 10.0f + 4.0f * static_cast<float>(i);
        // Handles are kept because some of these soldiers die during the test.
        enemies.emplace_back(
            &yard.spawn("Enemy", {x, 0, 0}, 0, [](AI& b) { b.setStandWatch(true); }).gameObject());
        thirds.emplace_back(
            &yard.spawn("Third", {x, 0, 20}, 180, [](AI& b) { b.setStandWatch(true); }).gameObject());
    }
    auto alive = [](const std::vector<Handle<GameObject>>& side) {
        return static_cast<int>(
            std::count_if(side.begin(), side.end(), [](const auto& s) { return !SoldierWorld::dead(s); }));
    };
    // The wait ends as soon as one side has nobody left; either side may win.
    ASSERT_TRUE(runUntil(
        yard, [&] { return alive(enemies) == 0 || alive(thirds) == 0; }, 60.0));
    // Nobody fired at a soldier of its own side, and the player far away was never hit.
    for (const auto* side : {&enemies, &thirds}) {
        for (const auto& s : *side) {
            // A soldier whose object is gone gives null here and is passed over; those still
            // present are judged by the target they hold at the end.
            if (const GameObject* o = s.get()) {
                const AI* brain = o->getComponent<AI>();
                if (const AI* t = brain->targetSoldier()) {
                    EXPECT_NE(t->factionNumber(), brain->factionNumber());
                }
            }
        }
    }
    EXPECT_TRUE(yard.player().hits.empty());
}

// The hunter starts about 42 m from the player, at (30, 0, 30), and still has it as target within
// half a second.
TEST(AIBehaviour, AHunterGoesStraightForThePlayerAsTheEnemySide) {
    SoldierWorld yard;
    AI& hunter = yard.spawn("Third", {30, 0, 30}, 0, [](AI& b) {
        test::loadFields(b, {{"huntPlayer", true}});
    });
    yard.run(0.5);
    // Hunting moves a soldier of the third side to faction 2, the number the enemy soldiers carry.
    EXPECT_EQ(hunter.factionNumber(), 2);
    EXPECT_EQ(hunter.targetObject(), &yard.playerObject());
    // 0.45 is a quarter of the 1.8 m player height, the same aim height the registry's query sets.
    EXPECT_FLOAT_EQ(hunter.targetEye(), 0.45f);
    ASSERT_TRUE(runUntil(
        yard, [&] { return !yard.player().hits.empty(); }, 30.0));
}

TEST(AIBehaviour, NoShotStartsOnceTheMissionIsWonOrLost) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        SoldierWorld yard({.withGameStat = true});
        ASSERT_NE(GameStat::instance(), nullptr);
        AI& enemy = yard.spawn("Enemy", {0, 0, 12}, 180);
        // A shot must have been fired first; otherwise the silence later could just mean that the
        // fight had not begun.
        ASSERT_TRUE(runUntil(
            yard, [&] { return enemy.attackComponent()->totalShots() > 0; }, 10.0));
        if (won) {
            GameStat::instance()->missionWon();
        } else {
            GameStat::instance()->missionLost();
        }
        yard.run(0.5);  // a burst under way ends
        // The counts are taken after the half second, so shots of the last burst are in them and
        // any later one makes a difference.
        const int shots = enemy.attackComponent()->totalShots();
        const std::size_t hits = yard.player().hits.size();
        yard.run(6.0);
        EXPECT_EQ(enemy.attackComponent()->totalShots(), shots);
        EXPECT_EQ(yard.player().hits.size(), hits);
    }
}

TEST(AIBehaviour, ATargetDestroyedMidAimIsDroppedAndTheBurstEnds) {
    SoldierWorld yard;
    yard.placePlayer({-40, 0, -40});
    AI& enemy = yard.spawn("Enemy", {0, 0, 0}, 0, [](AI& b) { b.setStandWatch(true); });
    AI& target = yard.spawn("Third", {0, 0, 10}, 180, [](AI& b) { b.setStandWatch(true); });
    target.attackComponent()->holdFire();
    // The attack animation marks the moment when the soldier is committed to its target, which is
    // when losing it matters.
    ASSERT_TRUE(runUntil(
        yard, [&] { return enemy.animState() == AI::kAttackAnim; }, 10.0));
    // The target is taken out of the world directly, without any damage, so the soldier gets no
    // death to react to.
    yard.world().destroy(target.gameObject());
    yard.run(1.0);
    // One second is allowed for the burst to end before the count that must then stay fixed.
    const int shots = enemy.attackComponent()->totalShots();
    yard.run(3.0);
    EXPECT_EQ(enemy.attackComponent()->totalShots(), shots);
    EXPECT_EQ(enemy.targetObject(), nullptr);
    EXPECT_EQ(enemy.activity(), AI::Activity::StandingWatch);
}

struct SetupFault {
    const char* name;
    // The yard is passed along with the soldier because the route case needs its world to look up
    // a name.
    std::function<void(SoldierWorld&, AI&)> setup;
    const char* logged;
    Vector3 at;
    bool fights;  // standing watch, it still fires at the player in plain sight
};

// Each fault gets its own yard and must end in one log line, no wandering and a known answer on
// whether the soldier fights.
TEST(AIBehaviour, SetUpFaultsLeaveALogLineAndASoldierThatStandsOrWaits) {
    const std::vector<SetupFault> faults = {
        {"no navigation agent",
         [](SoldierWorld&, AI& b) {
             test::loadFields(b, {{"agent", nullptr}});
         },
         "has no navigation agent",
         {20, 0, 20},
         true},
        {"off the navigation mesh",
         [](SoldierWorld&, AI&) {},
         "NPC can't find Navmesh:",
         {200, 0, 200},
         false},
        {"an empty patrol route",
         [](SoldierWorld& yard, AI& b) {
             test::loadFields(b, {{"waypointGroup", "EmptyRoute"}}, &yard.world());
         },
         "no waypoints",
         {20, 0, 20},
         true},
        {"a faction out of range",
         [](SoldierWorld&, AI& b) {
             test::loadFields(b, {{"factionNum", 7}});
         },
         "not 1, 2 or 3",
         {20, 0, 20},
         false},
    };
    for (const SetupFault& f : faults) {
        SCOPED_TRACE(f.name);
        SoldierWorld yard;
        yard.placePlayer({22, 0, 26});  // in plain sight of the soldiers at (20, 0, 20)
        // The fault goes in through the spawn callback, as the other tests set their fields,
        // before the yard runs on.
        AI& brain = yard.spawn("Enemy", f.at, 0, [&](AI& b) { f.setup(yard, b); });
        const Vector3 start = brain.transform().position();
        yard.run(8.0);
        // Exactly one line in eight seconds: a fault reported again on every frame would fail here
        // as surely as one not reported.
        EXPECT_EQ(yard.engine().log().count(f.logged), 1u);
        EXPECT_LT(Vector3::distance(start, brain.transform().position()), 0.5f);
        // Both outcomes are checked, so a soldier with a bad faction that fires is as wrong as one
        // without an agent that does not.
        EXPECT_EQ(!yard.player().hits.empty(), f.fights);
    }
}

}  // namespace
}  // namespace fl::test
