/*
 * Builds small navigation meshes in a test engine, puts agents on them and steps frames to see how
 * they walk, stop and cope with bad input. A test sets a destination, and the frames that follow
 * move the simulated agent, whose place is nextPosition(), and carry it over to the object's
 * transform unless that is switched off. hasPath() turns false on arrival, which is what the
 * waiting loops look for. The frame time is fixed, so the seconds in these tests are simulated and
 * not real ones.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/navigation/NavTestWorld.h"

namespace fl::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class NavigationAgent : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can count on a mesh
    // with a floor and a wall.
    void SetUp() override { ASSERT_TRUE(navigation(*engine_).buildMesh(WallFixture::floorAndWall(), {})); }

    // Runs frames until `done` holds or `seconds` pass; true when it held.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        // The condition is asked after each frame and not before the first, so a state left from
        // before the call is looked at only once a frame has passed.
        for (float t = 0.0f; t < seconds; t += kFrame) {
            engine_->frame(kFrame);
            if (done()) {
                return true;
            }
        }
        return false;
    }

    // Waits for a condition that cannot hold, so the full time passes: run(1.0f) is about 60
    // frames.
    void run(float seconds) {
        runUntil([] { return false; }, seconds);
    }

    TestEngine engine_;
};

// Heading about the vertical axis in degrees. x goes first into atan2, so +z is 0 and +x is 90.
float yawOf(const Vector3& v) {
    return std::atan2(v.x, v.z) * 180.0f / std::numbers::pi_v<float>;
}

// The wall stands between start and goal, so the way must go round it. The planned path and the
// distance walked are both held between the shortest way round and 1.2 times that.
TEST_F(NavigationAgent, WalksAroundTheWallAlongANearShortestPathAndStopsWithinItsStoppingDistance) {
    const Vector3 start{0, 0, -8};
    const Vector3 goal{0, 0, 8};
    const float shortest = WallFixture::shortestAround(8.0f);
    NavMeshAgent& agent = makeAgent(*engine_, start);
    agent.setStoppingDistance(0.5f);
    ASSERT_TRUE(agent.isOnNavMesh());

    ASSERT_TRUE(agent.setDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    // A path clearly shorter than the shortest way round would have to cross the wall, so the
    // lower bound matters as much as the upper one.
    EXPECT_GE(agent.remainingDistance(), shortest - 0.05f);
    EXPECT_LE(agent.remainingDistance(), 1.2f * shortest);

    Transform& body = agent.transform();
    Vector3 last = body.position();
    float walked = 0.0f;
    bool enteredWall = false;
    const bool arrived = runUntil(
        [&] {
            // Adds up the distance and tests for the wall in each frame, because the end position
            // alone would not show a walk through it.
            const Vector3 now = body.position();
            walked += Vector3::distance(last, now);
            enteredWall = enteredWall || WallFixture::insideWall(now);
            last = now;
            return !agent.hasPath();
        },
        30.0f);
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(enteredWall);
    EXPECT_LE(walked, 1.2f * shortest);
    // The agent may leave its stopping distance of 0.5 unwalked; 0.05 is slack.
    EXPECT_GT(walked, shortest - 0.5f - 0.05f);  // it went round, not through

    // The path is gone while the agent may still be rolling, so it gets a second to come to rest
    // before its place is measured.
    run(1.0f);  // braking
    const Vector3 rest = body.position();
    EXPECT_LE(horizontalDistance(rest, goal), 0.5f);
    EXPECT_LT(agent.velocity().length(), 0.05f);
    // A second look after another second shows that the agent does not creep on.
    run(1.0f);
    EXPECT_LT(Vector3::distance(body.position(), rest), 0.01f);
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 0.0f);
}

// The name becomes part of the test's name, where gtest accepts letters, digits and underscores
// and needs each to be unique in its suite. The same holds for the other case types below.
struct PoseCase {
    const char* name;
    bool updatePosition;
    bool updateRotation;
};

// The base fixture is already a ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NavigationAgentPose : public NavigationAgent, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(NavigationAgentPose, ObjectFollowsTheSimulationOnlyWhereAsked) {
    const PoseCase c = GetParam();
    const Vector3 start{-8, 0, -6};
    NavMeshAgent& agent = makeAgent(*engine_, start);
    agent.setUpdatePosition(c.updatePosition);
    agent.setUpdateRotation(c.updateRotation);
    // At 360 degrees a second the quarter turn takes 0.25 s, so it is over well before the 1.5 s
    // are up.
    agent.setAngularSpeed(360.0f);
    // Read back from the object and not taken from start, because placing an agent on the mesh can
    // shift its object in height.
    const Vector3 placed = agent.transform().position();
    ASSERT_TRUE(agent.setDestination({8, 0, -6}));
    run(1.5f);

    const Vector3 simulated = agent.nextPosition();
    EXPECT_GT(simulated.x - start.x, 2.0f) << "the agent itself walks either way";
    if (c.updatePosition) {
        EXPECT_LT(Vector3::distance(agent.transform().position(), simulated), 1e-4f);
    } else {
        // Compared exactly: with position updates off, the walk must leave the object untouched.
        EXPECT_EQ(agent.transform().position(), placed);
    }
    const float heading = yawOf(agent.transform().forward());
    if (c.updateRotation) {
        EXPECT_NEAR(heading, yawOf(agent.velocity()), 5.0f);
        // The way runs along +x, which is a yaw of 90; an object that is not turned keeps its
        // first facing, 0.
        EXPECT_NEAR(heading, 90.0f, 10.0f);
    } else {
        EXPECT_NEAR(heading, 0.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, NavigationAgentPose,
                         ::testing::Values(PoseCase{"Both", true, true},
                                           PoseCase{"PositionOnly", true, false},
                                           PoseCase{"RotationOnly", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One second at 30 degrees a second covers 30 of the 90 degrees. The high acceleration brings the
// agent into its walking direction quickly, so the angular speed is what limits the turn.
TEST_F(NavigationAgent, TurnsNoFasterThanItsAngularSpeed) {
    NavMeshAgent& agent = makeAgent(*engine_, {-8, 0, -6});
    agent.setAngularSpeed(30.0f);
    agent.setAcceleration(100.0f);
    ASSERT_TRUE(agent.setDestination({8, 0, -6}));  // a quarter turn from its facing
    run(1.0f);
    EXPECT_NEAR(yawOf(agent.transform().forward()), 30.0f, 2.0f);
}

// stop() is a pause: the agent brakes and stays, but keeps its path, so resume() needs no new
// destination.
TEST_F(NavigationAgent, StoppedAgentBrakesKeepsItsPathAndWalksOnWhenResumed) {
    const Vector3 goal{8, 0, -6};
    NavMeshAgent& agent = makeAgent(*engine_, {-8, 0, -6});
    ASSERT_TRUE(agent.setDestination(goal));
    run(1.0f);
    // The agent must really be moving here, or the check for braking below would prove nothing.
    ASSERT_GT(agent.velocity().length(), 1.0f);

    agent.stop();
    EXPECT_TRUE(agent.isStopped());
    run(1.5f);
    EXPECT_LT(agent.velocity().length(), 0.05f);
    EXPECT_TRUE(agent.hasPath());
    const Vector3 held = agent.transform().position();
    run(1.0f);
    EXPECT_LT(Vector3::distance(agent.transform().position(), held), 0.02f);

    agent.resume();
    ASSERT_TRUE(runUntil([&] { return !agent.hasPath(); }, 15.0f));
    EXPECT_LE(horizontalDistance(agent.transform().position(), goal), 0.3f);
}

TEST_F(NavigationAgent, SpeedAndAccelerationLimitTheWalk) {
    NavMeshAgent& agent = makeAgent(*engine_, {-8, 0, -6});
    agent.setSpeed(2.0f);
    agent.setAcceleration(4.0f);
    ASSERT_TRUE(agent.setDestination({8, 0, -6}));
    // 4 m/s² for 0.25 s gives 1 m/s. The limit of 2 m/s is reached after 0.5 s, and by the second
    // check the agent has gone about 4 m of its 16, too little to be braking for the goal.
    run(0.25f);
    EXPECT_NEAR(agent.velocity().length(), 1.0f, 0.15f);  // still accelerating at 4 m/s²
    run(2.0f);
    EXPECT_NEAR(agent.velocity().length(), 2.0f, 0.05f);
}

// Disabling takes the agent off the mesh and drops its path, and a destination is refused
// meanwhile. Enabling places it anew from the object's position at that moment, not from where the
// agent last was.
TEST_F(NavigationAgent, ReenablingPlacesTheAgentWhereItsObjectNowStands) {
    NavMeshAgent& agent = makeAgent(*engine_, {-8, 0, -6});
    ASSERT_TRUE(agent.setDestination({8, 0, -6}));
    agent.setEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.setDestination({8, 0, -6}));

    agent.transform().setPosition({5, 0.5f, 5});
    agent.setEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(horizontalDistance(agent.nextPosition(), {5, 0, 5}), 0.01f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f) << "snapped onto the floor";

    agent.setEnabled(false);
    // Too far from the mesh to be placed, so the agent is enabled but not on the mesh.
    agent.transform().setPosition({40, 0, 40});
    agent.setEnabled(true);
    EXPECT_FALSE(agent.isOnNavMesh());
}

TEST_F(NavigationAgent, WarpMovesTheAgentAndDropsItsPath) {
    NavMeshAgent& agent = makeAgent(*engine_, {-8, 0, -6});
    ASSERT_TRUE(agent.setDestination({8, 0, -6}));
    run(0.5f);

    ASSERT_TRUE(agent.warp({6, 0, 6}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(horizontalDistance(agent.transform().position(), {6, 0, 6}), 0.01f);
    // Half a second more shows that the old path does not pull the agent away from its new place.
    run(0.5f);
    EXPECT_LT(horizontalDistance(agent.transform().position(), {6, 0, 6}), 0.1f);

    // Cleared so that the count covers just the warp that fails. That warp returns false and
    // leaves the agent on the mesh where it stood.
    engine_->log().clear();
    EXPECT_FALSE(agent.warp({60, 0, 60}));
    EXPECT_EQ(warningsContaining(engine_->log(), "cannot warp"), 1u);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(horizontalDistance(agent.transform().position(), {6, 0, 6}), 0.1f);
}

// Setting the transform from outside moves the simulated agent at the next frame. Unlike warp(),
// this keeps the destination, and the agent walks the remaining 2 m from its new place.
TEST_F(NavigationAgent, MovingTheObjectByHandCarriesTheAgentAndItsDestination) {
    const Vector3 goal{8, 0, 6};
    NavMeshAgent& agent = makeAgent(*engine_, {-8, 0, -6});
    ASSERT_TRUE(agent.setDestination(goal));
    run(0.2f);
    agent.transform().setPosition({6, 0, 6});
    engine_->frame(kFrame);
    EXPECT_LT(horizontalDistance(agent.nextPosition(), {6, 0, 6}), 0.2f);
    EXPECT_TRUE(agent.hasPath());
    ASSERT_TRUE(runUntil([&] { return !agent.hasPath(); }, 5.0f));
    EXPECT_LE(horizontalDistance(agent.transform().position(), goal), 0.3f);
}

TEST_F(NavigationAgent, DestinationOnAnIslandGivesAPartialPathToTheNearestShore) {
    NavMeshAgent& agent = makeAgent(*engine_, {0, 0, -8});
    const Vector3 island{16, 0, 0};
    // A destination that lies on the mesh but cannot be reached is accepted all the same. The
    // caller learns of it from the Partial status or from isReachable(), not from the return
    // value.
    ASSERT_TRUE(agent.setDestination(island));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(navigation(*engine_).isReachable(agent.transform().position(), island));

    // The path also ends for a partial way, once the agent stands at the last point it can get to.
    ASSERT_TRUE(runUntil([&] { return !agent.hasPath(); }, 30.0f));
    const Vector3 end = agent.transform().position();
    EXPECT_GT(end.x, 8.5f) << "it walked to the edge facing the island";
    EXPECT_LT(end.x, 10.0f);
}

// placed tells whether the agent should find the mesh at its start, and warning is a piece of the
// one warning expected.
struct BadInput {
    const char* name;
    Vector3 start;
    Vector3 destination;
    bool placed;
    const char* warning;
};

class NavigationAgentBadInput : public NavigationAgent, public ::testing::WithParamInterface<BadInput> {};

TEST_P(NavigationAgentBadInput, IsRefusedWithOneWarningAndTheAgentStaysPut) {
    const BadInput c = GetParam();
    // Cleared before the agent is made, so that a warning given while it is being placed is
    // counted too.
    engine_->log().clear();
    NavMeshAgent& agent = makeAgent(*engine_, c.start);
    EXPECT_EQ(agent.isOnNavMesh(), c.placed);
    const Vector3 before = agent.transform().position();

    EXPECT_FALSE(agent.setDestination(c.destination));
    EXPECT_FALSE(agent.setDestination(c.destination));  // a retry does not log again
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid);
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_EQ(warningsContaining(engine_->log(), c.warning), 1u);
    run(1.0f);
    // Compared exactly, as is the velocity below: a refused destination must not nudge the agent
    // at all.
    EXPECT_EQ(agent.transform().position(), before);
    EXPECT_EQ(agent.velocity(), Vector3::zero());
}

// The first two cases have a bad start, the other three a bad destination. Height counts as well:
// 30 or 25 above the floor is too far even though x and z lie over it. The longer fragments check
// that the warning names the refused point, NaN included.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationAgentBadInput,
    ::testing::Values(
        BadInput{"AgentOffTheMesh", {40, 0, 40}, {0, 0, 8}, false, "is not close to the navigation mesh"},
        BadInput{"AgentHighAboveTheMesh", {0, 30, -8}, {0, 0, 8}, false, "is not close"},
        BadInput{"DestinationOffTheMesh", {0, 0, -8}, {0, 0, 40}, true, "destination (0.00, 0.00, 40.00)"},
        BadInput{"DestinationHighAboveTheMesh", {0, 0, -8}, {0, 25, 8}, true, "destination"},
        BadInput{"DestinationNotANumber",
                 {0, 0, -8},
                 {std::numeric_limits<float>::quiet_NaN(), 0, 8},
                 true,
                 "destination (nan"}),
    [](const auto& info) { return std::string(info.param.name); });

// apply calls one setter with a bad value; moves tells whether the agent should still make headway
// afterwards.
struct BadSetting {
    const char* name;
    std::function<void(NavMeshAgent&)> apply;
    bool moves;
};

class NavigationAgentBadSetting : public NavigationAgent, public ::testing::WithParamInterface<BadSetting> {};

// setDestination() is accepted even with a bad setting. What is checked is that no NaN or infinity
// reaches the transform and whether the agent walks.
TEST_P(NavigationAgentBadSetting, KeepsTheAgentFiniteAndStillWhenItCannotGo) {
    NavMeshAgent& agent = makeAgent(*engine_, {-8, 0, -6});
    GetParam().apply(agent);
    ASSERT_TRUE(agent.setDestination({8, 0, -6}));
    run(1.0f);
    const Vector3 p = agent.transform().position();
    // Must come before the comparison at the end: NaN > -7 is false, so a broken position would
    // pass for an agent that rightly stands still.
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    const Vector3 forward = agent.transform().forward();
    ASSERT_TRUE(std::isfinite(forward.x) && std::isfinite(forward.z));
    // The start is at x = -8, so passing -7 means at least 1 m of headway in the second.
    EXPECT_EQ(p.x > -7.0f, GetParam().moves);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A bad speed or acceleration, infinity included, holds the agent still. A bad radius, height,
// angular speed or stopping distance does not keep it from walking.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationAgentBadSetting,
    ::testing::Values(
        BadSetting{"SpeedNaN", [](NavMeshAgent& a) { a.setSpeed(kNaN); }, false},
        BadSetting{"SpeedNegative", [](NavMeshAgent& a) { a.setSpeed(-3.0f); }, false},
        BadSetting{"AccelerationNegative", [](NavMeshAgent& a) { a.setAcceleration(-8.0f); }, false},
        BadSetting{"AccelerationInfinite",
                   [](NavMeshAgent& a) { a.setAcceleration(std::numeric_limits<float>::infinity()); }, false},
        BadSetting{"RadiusNaN", [](NavMeshAgent& a) { a.setRadius(kNaN); }, true},
        BadSetting{"HeightNegative", [](NavMeshAgent& a) { a.setHeight(-2.0f); }, true},
        BadSetting{"AngularSpeedNaN", [](NavMeshAgent& a) { a.setAngularSpeed(kNaN); }, true},
        BadSetting{"StoppingDistanceNaN", [](NavMeshAgent& a) { a.setStoppingDistance(kNaN); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The mesh is built again with room for two agents, so the third is left off the mesh with one
// warning while the first two are not affected.
TEST_F(NavigationAgent, AFullCrowdLeavesTheExtraAgentOffTheMesh) {
    NavigationSettings small;
    small.maxAgents = 2;
    ASSERT_TRUE(navigation(*engine_).buildMesh(WallFixture::floorAndWall(), small));
    engine_->log().clear();
    NavMeshAgent& a = makeAgent(*engine_, {-6, 0, -6}, "A");
    NavMeshAgent& b = makeAgent(*engine_, {-3, 0, -6}, "B");
    NavMeshAgent& c = makeAgent(*engine_, {0, 0, -6}, "C");
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(b.isOnNavMesh());
    EXPECT_FALSE(c.isOnNavMesh());
    EXPECT_EQ(warningsContaining(engine_->log(), "the crowd is full"), 1u);
    a.setEnabled(false);  // frees a place
    // Switching C off and on makes it ask for a place again, now that A has given one up.
    c.setEnabled(false);
    c.setEnabled(true);
    EXPECT_TRUE(c.isOnNavMesh());
}

// An agent outlives the mesh it was made on. A new mesh puts it onto the new floor, with its top
// at y = 1.2, but drops its path, which belonged to the old mesh.
TEST_F(NavigationAgent, ANewMeshReplacesSurvivingAgents) {
    NavMeshAgent& agent = makeAgent(*engine_, {-6, 0, -6});
    ASSERT_TRUE(agent.setDestination({6, 0, -6}));
    TriangleSoup shifted;
    addBox(shifted, {-10, 1.0f, -10}, {10, 1.2f, 10});  // the floor now stands 1.2 m higher
    ASSERT_TRUE(navigation(*engine_).buildMesh(shifted, {}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(agent.nextPosition().y, 1.2f, 0.15f);

    navigation(*engine_).clearMesh();
    EXPECT_FALSE(agent.isOnNavMesh());
    // The agent still exists but has no mesh; these frames must get through without one.
    run(0.2f);
}

TEST_F(NavigationAgent, ManyAgentsReachTheirGoalsWithoutWalkingThroughTheWall) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        // The starts run from x = -7 to 7 in steps of 2, and each goal is mirrored to -x, so the
        // walkers have to cross each other's way as well as round the wall.
        const float x = -7.0f + 2.0f * static_cast<float>(i);
        NavMeshAgent& agent = makeAgent(*engine_, {x, 0, -7}, "Walker" + std::to_string(i));
        agent.setStoppingDistance(1.0f);
        ASSERT_TRUE(agent.setDestination({-x, 0, 7}));
        agents.push_back(&agent);
    }
    bool enteredWall = false;
    const bool allArrived = runUntil(
        [&] {
            // Goes through the whole list each frame with no early exit, so a walker inside the
            // wall is noticed even while others are still under way.
            bool all = true;
            for (NavMeshAgent* agent : agents) {
                enteredWall = enteredWall || WallFixture::insideWall(agent->transform().position());
                all = all && !agent->hasPath();
            }
            return all;
        },
        40.0f);
    EXPECT_TRUE(allArrived);
    EXPECT_FALSE(enteredWall);
}

// A 40 m square yard cut into a serpentine by walls every 2 m, each open at alternate ends: the way from
// the first lane to the last winds past every wall.
TriangleSoup serpentine(int walls) {
    TriangleSoup soup;
    addBox(soup, {-20, -0.2f, -20}, {20, 0, 20});
    for (int i = 0; i < walls; ++i) {
        // With 18 walls, the first stands at z = -17 and the last at z = 17. Even ones leave x
        // from 17 to 20 open, odd ones x from -20 to -17.
        const float z = -19.0f + 2.0f * static_cast<float>(i + 1);
        const bool openEast = i % 2 == 0;
        addBox(soup, {openEast ? -20.0f : -17.0f, 0, z - 0.1f}, {openEast ? 17.0f : 20.0f, 2, z + 0.1f});
    }
    return soup;
}

TEST(NavigationAgentLongWay, APathOfMorePolygonsThanTheCrowdHoldsIsWalkedToItsEnd) {
    TestEngine engine;
    NavigationSettings settings;
    settings.agentRadius = 0.3f;
    settings.edgeMaxLength = 2.0f;  // many polygons along each lane
    ASSERT_TRUE(navigation(*engine).buildMesh(serpentine(18), settings));
    const Vector3 start{-18, 0, -18};
    const Vector3 goal{-18, 0, 18};
    const NavPath path = navigation(*engine).calculatePath(start, goal);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Inner edges of the openings lie at x = -17 and 17, so each of the 18 walls costs a crossing
    // of at least 34 m: more than 612 m in all.
    ASSERT_GT(path.length(), 18 * 34.0f);

    NavMeshAgent& agent = makeAgent(*engine, start);
    // Matches the agent radius that the mesh was built with.
    agent.setRadius(0.3f);
    agent.setSpeed(6.0f);
    agent.setAcceleration(60.0f);
    ASSERT_TRUE(agent.setDestination(goal));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    // At most 60 * 150 = 9000 frames, or 150 s. At 6 m/s that is enough for 900 m, well above the
    // 612 m, and the loop ends as soon as the path does.
    for (int frame = 0; frame < 60 * 150 && agent.hasPath(); ++frame) {
        engine->frame(kFrame);
    }
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(horizontalDistance(agent.transform().position(), goal), 0.3f);
}

// Sends the agent on its object off in its frame update, the way a soldier's brain does.
class Commander : public Component {
  public:
    static constexpr const char* kTypeName = "Commander";
    void update() override {
        // sent takes the result of the call, so a refused destination is tried again in the next
        // frame and an accepted one is not set twice.
        if (NavMeshAgent* agent = gameObject().getComponent<NavMeshAgent>(); agent != nullptr && !sent) {
            sent = agent->setDestination({8, 0, -6});
        }
    }
    bool sent = false;
};

// Runs exactly one frame. Had the crowd stepped before the component updates, the agent would
// still stand at its start when the frame ends.
TEST(NavigationAgentOrder, ADestinationSetInAFrameUpdateMovesTheAgentInThatFrame) {
    // The component type is registered while the engine is set up, ahead of the addComponent call
    // that needs it.
    TestEngine engine({}, [](ComponentRegistry& r) { r.add<Commander>(); });
    ASSERT_TRUE(navigation(*engine).buildMesh(WallFixture::floorAndWall(), {}));
    NavMeshAgent& agent = makeAgent(*engine, {-8, 0, -6});
    agent.gameObject().addComponent<Commander>();
    const Vector3 start = agent.transform().position();
    engine->frame(kFrame);
    ASSERT_TRUE(agent.gameObject().getComponent<Commander>()->sent);
    EXPECT_GT(agent.transform().position().x, start.x) << "the crowd stepped after the brain chose";
}

TEST_F(NavigationAgent, NothingMovesWhileTimeStands) {
    NavMeshAgent& agent = makeAgent(*engine_, {-8, 0, -6});
    ASSERT_TRUE(agent.setDestination({8, 0, -6}));
    run(0.5f);
    // Frames still run at a time scale of 0, but no game time passes in them, so the position must
    // stay exactly the same.
    engine_->time().setTimeScale(0.0f);
    const Vector3 held = agent.transform().position();
    run(1.0f);
    EXPECT_EQ(agent.transform().position(), held);
    // The agent walks on without a new destination, so its path has lasted through the standstill.
    engine_->time().setTimeScale(1.0f);
    run(0.5f);
    EXPECT_GT(agent.transform().position().x, held.x + 0.5f);
}

TEST_F(NavigationAgent, DestroyedAgentLeavesTheCrowd) {
    NavMeshAgent& agent = makeAgent(*engine_, {-6, 0, -6});
    ASSERT_TRUE(agent.setDestination({6, 0, -6}));
    engine_->world().destroy(agent.gameObject());
    // The frames give the engine time to carry out the destruction before the agents are counted.
    run(0.2f);
    EXPECT_TRUE(navigation(*engine_).agents().empty());
    // An agent made afterwards gets a place and starts with no path, so nothing of the destroyed
    // one is carried over to it.
    NavMeshAgent& next = makeAgent(*engine_, {-6, 0, 6});
    EXPECT_TRUE(next.isOnNavMesh());
    EXPECT_FALSE(next.hasPath());
}

}  // namespace
}  // namespace fl::test
