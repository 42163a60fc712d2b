/*
 * Loads small scenes written as JSON text into a TestEngine and checks the navigation mesh that
 * each load leaves behind. The fixture holds two copies of one yard that differ in where the wall
 * stands, so loading the same copy again should reach the mesh cache and loading the other should
 * miss it. The report of the last build says where the mesh came from and under which key, while
 * path queries and the agent show that it can be walked on. A scene has to be loaded before the
 * soldier can be asked for.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/navigation/NavTestWorld.h"

namespace fl::test {
namespace {

// The wall fixture as scene data: a floor and a wall of box colliders, a crate on a dynamic body that the
// mesh ignores, and an agent south of the wall.
std::string yard(float wallX) {
    // The ground's top lies at y = 0, since its centre is at -0.1 and its half height is 0.1. The
    // wall is 8 m long in x: with wallX 0 it covers -4 to 4, with wallX 2 it covers -2 to 6.
    return R"({"name": "Yard", "settings": {"navigation": {"agentRadius": 0.4, "agentMaxClimb": 0.3}}, "objects": [
      {"name": "Ground", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [20, 0.2, 20]}]},
      {"name": "Wall", "position": [)" +
           std::to_string(wallX) + R"(, 1, 0], "components": [{"type": "BoxCollider", "size": [8, 2, 0.5]}]},
      {"name": "Crate", "position": [-6, 0.5, 6], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                                                  {"type": "Rigidbody", "mass": 5}]},
      {"name": "Soldier", "position": [0, 0, -8],
       "components": [{"type": "NavMeshAgent", "stoppingDistance": 0.5, "speed": 4}]}
    ]})";
}

class NavigationScene : public ::testing::Test {
  protected:
    NavigationSystem& nav() { return navigation(*engine_); }
    // Looks the agent up anew at each call, so a test that loads again gets the agent of the
    // current scene. Neither lookup is checked for null, so a yard must be loaded first.
    NavMeshAgent& soldier() { return *engine_->world().find("Soldier")->getComponent<NavMeshAgent>(); }

    TestEngine engine_{{{0, yard(0.0f)}, {1, yard(2.0f)}}};
};

TEST_F(NavigationScene, LoadBuildsTheMeshFromTheBoxCollidersWithTheSceneSettings) {
    // An empty result means the load succeeded; a value would be the error.
    ASSERT_FALSE(engine_->loadSceneNow(0).has_value());
    const NavBuildReport& report = nav().lastBuild();
    ASSERT_TRUE(report.hasMesh) << report.problem;
    EXPECT_FALSE(report.fromCache);
    EXPECT_FLOAT_EQ(nav().settings().agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(nav().settings().agentMaxClimb, 0.3f);

    const NavPath path = nav().calculatePath({0, 0, -8}, {0, 0, 8});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // The straight line is 16 m long and runs through the wall, so a complete path has to bend
    // round one of its ends.
    EXPECT_GE(path.length(), WallFixture::shortestAround(8.0f));
    EXPECT_TRUE(nav().isReachable({-6, 0, 3}, {-6, 0, 8})) << "the crate on a dynamic body is no obstacle";

    NavMeshAgent& agent = soldier();
    EXPECT_TRUE(agent.isOnNavMesh()) << "placed as the scene came to life";
    ASSERT_TRUE(agent.setDestination({0, 0, 8}));
    EXPECT_TRUE(agent.hasPath());
    // At 4 m/s twelve seconds are enough for 48 m, far more than the 16 m and the detour need.
    engine_.runSeconds(12.0);
    EXPECT_FALSE(agent.hasPath());
    // The tolerance is the soldier's stoppingDistance: the agent may end its path that far short
    // of the goal.
    EXPECT_LE(horizontalDistance(agent.transform().position(), {0, 0, 8}), 0.5f);
}

TEST_F(NavigationScene, ASecondLoadOfTheSameSceneReadsTheCachedMesh) {
    ASSERT_FALSE(engine_->loadSceneNow(0).has_value());
    const std::uint64_t key = nav().lastBuild().key;
    ASSERT_FALSE(engine_->loadSceneNow(0).has_value());
    EXPECT_TRUE(nav().lastBuild().fromCache);
    EXPECT_EQ(nav().meshesBuilt(), 1);

    // After the relaunch the build counter starts from zero, yet the mesh still comes from the
    // cache under the same key. The key must therefore not depend on anything that differs between
    // two runs.
    engine_.relaunch();
    ASSERT_FALSE(engine_->loadSceneNow(0).has_value());
    EXPECT_TRUE(nav().lastBuild().fromCache);
    EXPECT_EQ(nav().lastBuild().key, key);
    EXPECT_EQ(nav().meshesBuilt(), 0);
    EXPECT_TRUE(soldier().isOnNavMesh());
    EXPECT_TRUE(nav().isReachable({0, 0, -8}, {0, 0, 8}));
}

TEST_F(NavigationScene, AChangedSceneMissesTheCache) {
    ASSERT_FALSE(engine_->loadSceneNow(0).has_value());
    const std::uint64_t key = nav().lastBuild().key;
    ASSERT_FALSE(engine_->loadSceneNow(1).has_value());
    EXPECT_FALSE(nav().lastBuild().fromCache);
    EXPECT_NE(nav().lastBuild().key, key);
    EXPECT_EQ(nav().meshesBuilt(), 2);
    EXPECT_TRUE(nav().isReachable({-3, 0, -3}, {-3, 0, 3})) << "the wall moved 2 m east";
    // The wall's west end is now at x = -2, a metre clear of this 6 m straight line, so 0.1 m of
    // slack is enough. With the wall at 0 the same line would be blocked.
    EXPECT_LT(nav().calculatePath({-3, 0, -3}, {-3, 0, 3}).length(), 6.1f);
}

TEST(NavigationSceneSettings, ANonObjectSettingIsWarnedAboutAndTheDefaultsBuildTheMesh) {
    // The navigation entry is a number where an object belongs. The load must still succeed, with
    // one warning and a mesh built from default settings.
    TestEngine engine({{0, R"({"name": "Odd", "settings": {"navigation": 3}, "objects": [
      {"name": "Ground", "components": [{"type": "BoxCollider", "size": [10, 0.2, 10]}]}]})"}});
    ASSERT_FALSE(engine->loadSceneNow(0).has_value());
    EXPECT_EQ(warningsContaining(engine->log(), "navigation settings: expected an object"), 1u);
    EXPECT_TRUE(navigation(*engine).lastBuild().hasMesh);
    EXPECT_FLOAT_EQ(navigation(*engine).settings().agentRadius, NavigationSettings{}.agentRadius);
}

}  // namespace
}  // namespace fl::test
