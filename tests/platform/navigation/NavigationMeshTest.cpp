/*
 * Exercises mesh building and the queries on the result, mostly on the floor, wall and island of
 * WallFixture, whose sizes give the expected distances. Each NavigationMesh test starts from that
 * mesh, and some replace it by building another soup. Further tests cover geometry that yields no
 * mesh, settings read from scene files or plain JSON, and grids too large to build. Warnings are
 * counted as well as results, so the log is cleared wherever earlier messages could be counted
 * too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/Engine.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavTestWorld.h"
#include "platform/navigation/NavigationSettings.h"

namespace fl::test {
namespace {

// True when the segment a-b passes over the wall's footprint (sampled finely enough for 0.5 m walls).
bool crossesWall(const Vector3& a, const Vector3& b) {
    // Takes 401 samples with both ends included. On a 16 m segment they are 4 cm apart, so a
    // straight crossing of the 0.5 m wall meets about twelve. Points exactly on the wall's edge do
    // not count as inside.
    for (int i = 0; i <= 400; ++i) {
        if (WallFixture::insideWall(Vector3::lerp(a, b, static_cast<float>(i) / 400.0f))) {
            return true;
        }
    }
    return false;
}

class NavigationMesh : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test queries a missing mesh.
    void SetUp() override { ASSERT_TRUE(nav().buildMesh(WallFixture::floorAndWall(), {})); }
    NavigationSystem& nav() { return navigation(*engine_); }

    TestEngine engine_;
};

TEST_F(NavigationMesh, PathGoesAroundTheWallCloseToTheShortest) {
    const Vector3 from{0, 0, -8};
    const Vector3 to{0, 0, 8};
    const NavPath path = nav().calculatePath(from, to);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Start, at least one bend at the wall, and end.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(horizontalDistance(path.corners.front(), from), 0.01f);
    EXPECT_LT(horizontalDistance(path.corners.back(), to), 0.01f);
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        EXPECT_FALSE(crossesWall(path.corners[i - 1], path.corners[i])) << "segment " << i;
    }
    // For d = 8 this is 2 * hypot(4, 7.75) + 0.5, about 17.94 m. The mesh keeps agents off the
    // wall, so the path is longer than that; the upper limit is about 21.5 m.
    const float shortest = WallFixture::shortestAround(8.0f);
    EXPECT_GE(path.length(), shortest);
    EXPECT_LE(path.length(), 1.2f * shortest);
}

TEST_F(NavigationMesh, StraightPathWhereNothingIsInTheWay) {
    const NavPath path = nav().calculatePath({-8, 0, -6}, {8, 0, -6});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(path.length(), 16.0f, 0.05f);
}

TEST_F(NavigationMesh, ReachabilityTellsTheIslandApart) {
    EXPECT_TRUE(nav().isReachable({0, 0, -8}, {0, 0, 8}));
    EXPECT_FALSE(nav().isReachable({0, 0, -8}, {16, 0, 0}));
    EXPECT_TRUE(nav().isReachable({15, 0, -1}, {17, 0, 1}));
    // Both ends lie on the mesh but on separate pieces, so the path is Partial and stops on the
    // floor, which ends at x = 10.
    const NavPath partial = nav().calculatePath({0, 0, -8}, {16, 0, 0});
    EXPECT_EQ(partial.status, NavPathStatus::Partial);
    ASSERT_FALSE(partial.corners.empty());
    EXPECT_LT(partial.corners.back().x, 10.0f);
    // Here the goal is 30 m beyond the floor's edge with no mesh near it, which makes the path
    // Invalid and not Partial.
    EXPECT_EQ(nav().calculatePath({0, 0, -8}, {0, 0, 40}).status, NavPathStatus::Invalid);
    EXPECT_FALSE(nav().isReachable({0, 0, -8}, {0, 0, 40}));
}

TEST_F(NavigationMesh, NearestPointHonoursTheSearchBox) {
    // The second argument holds half extents: this box spans y from -0.5 to 2.5 and so takes in
    // the floor at 0.
    const std::optional<Vector3> above = nav().nearestPoint({-5, 1.0f, -5}, {0.5f, 1.5f, 0.5f});
    ASSERT_TRUE(above.has_value());
    EXPECT_LT(horizontalDistance(*above, {-5, 0, -5}), 0.01f);
    EXPECT_NEAR(above->y, 0.0f, 0.15f);

    EXPECT_FALSE(nav().nearestPoint({-5, 1.6f, -5}, {0.5f, 0.5f, 0.5f}).has_value())
        << "floor is 1.1 m below the box";
    EXPECT_FALSE(nav().nearestPoint({12, 0, 0}, {1, 1, 1}).has_value()) << "gap between floor and island";
    // The wall's top also lies in this box, but at 0.5 m wide it is too narrow for an agent, so
    // the answer must be on the floor beside it. The default radius of 0.5 m, less 0.1 m for grid
    // rounding, gives the 0.4 below.
    const std::optional<Vector3> inWall = nav().nearestPoint({0, 1, 0}, {2, 2, 2});
    ASSERT_TRUE(inWall.has_value());
    EXPECT_GE(std::abs(inWall->z), WallFixture::kWallHalfThickness + 0.4f)
        << "kept an agent radius off the wall";
}

TEST_F(NavigationMesh, FloorWoundDownwardsIsStillWalkable) {
    TriangleSoup soup;
    addBox(soup, {-5, -0.2f, -5}, {5, 0, 5});
    // Swapping two corners reverses a triangle's winding, so the top of the floor now faces down.
    for (std::size_t i = 0; i < soup.indices.size(); i += 3) {
        std::swap(soup.indices[i + 1], soup.indices[i + 2]);
    }
    ASSERT_TRUE(nav().buildMesh(soup, {}));
    EXPECT_TRUE(nav().isReachable({-4, 0, -4}, {4, 0, 4}));
}

TEST_F(NavigationMesh, SteepRampIsNotWalkableButAGentleOneIs) {
    // A flat floor for x in -10..0, joined at x = 0 to a ramp that climbs to the given rise at x =
    // 6.
    const auto rampTo = [](float rise) {
        TriangleSoup soup;
        addBox(soup, {-10, -0.2f, -2}, {0, 0, 2});
        const int base = static_cast<int>(soup.vertices.size());
        soup.vertices.insert(soup.vertices.end(), {{0, 0, -2}, {0, 0, 2}, {6, rise, 2}, {6, rise, -2}});
        soup.indices.insert(soup.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return soup;
    };
    ASSERT_TRUE(nav().buildMesh(rampTo(2.0f), {}));  // about 18 degrees
    // At x = 5.5 the ramp is 2 * 5.5 / 6, or about 1.83 m high, so the goal sits just above its
    // surface.
    EXPECT_TRUE(nav().isReachable({-8, 0, 0}, {5.5f, 1.85f, 0}));
    ASSERT_TRUE(nav().buildMesh(rampTo(9.0f), {}));  // about 56 degrees, past the 45 allowed
    // The point lies on the ramp itself, and the small box keeps the walkable floor, 4.5 m lower,
    // from answering instead.
    EXPECT_FALSE(nav().nearestPoint({3, 4.5f, 0}, {0.3f, 0.5f, 0.3f}).has_value());
}

TEST_F(NavigationMesh, MalformedTrianglesAreLeftOutWithAWarning) {
    TriangleSoup soup = WallFixture::floorAndWall(false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    soup.vertices.push_back({nan, 0, 0});
    const int bad = static_cast<int>(soup.vertices.size()) - 1;
    // Ten indices after a whole number of triangles: one uses the NaN vertex, one an index past
    // the end, one a negative index, and the last 0 is a lone leftover. Together they make the
    // four in the warning.
    soup.indices.insert(soup.indices.end(), {0, 1, bad, 0, 1, 999, -1, 0, 1, 0});
    engine_->log().clear();
    ASSERT_TRUE(nav().buildMesh(soup, {}));
    EXPECT_EQ(warningsContaining(engine_->log(), "4 malformed triangles"), 1u);
    EXPECT_TRUE(nav().isReachable({0, 0, -8}, {0, 0, 8}));
}

struct NoSurface {
    const char* name;
    TriangleSoup soup;
};

class NavigationMeshNoSurface : public ::testing::TestWithParam<NoSurface> {};

// A failed build must leave the system usable: queries report nothing found, and an agent refuses
// orders without moving its object.
TEST_P(NavigationMeshNoSurface, GivesNoMeshAWarningAndInertAgents) {
    TestEngine engine;
    NavigationSystem& nav = navigation(*engine);
    engine->log().clear();
    EXPECT_FALSE(nav.buildMesh(GetParam().soup, {}));
    EXPECT_EQ(nav.mesh(), nullptr);
    EXPECT_FALSE(nav.lastBuild().hasMesh);
    EXPECT_FALSE(nav.lastBuild().problem.empty());
    EXPECT_EQ(warningsContaining(engine->log(), "has no navigation mesh"), 1u);
    EXPECT_FALSE(nav.nearestPoint({0, 0, 0}, {5, 5, 5}).has_value());
    EXPECT_EQ(nav.calculatePath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);

    NavMeshAgent& agent = makeAgent(*engine, {0, 0, 0});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.setDestination({1, 0, 1}));
    EXPECT_FALSE(agent.warp({1, 0, 1}));
    // Half a second of frames, enough for an agent that wrongly accepted an order to show
    // movement.
    for (int i = 0; i < 30; ++i) {
        engine->frame(1.0f / 60.0f);
    }
    EXPECT_EQ(agent.transform().position(), Vector3::zero());
}

TriangleSoup wallsOnly() {
    TriangleSoup soup;
    const int base = 0;
    // A single upright rectangle in the plane z = 0, so no triangle faces up.
    soup.vertices = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    soup.indices = {base, base + 1, base + 2, base, base + 2, base + 3};
    return soup;
}

// A post top narrower than an agent: the border an agent's radius wide leaves nothing to stand on.
TriangleSoup narrowerThanTheAgent() {
    TriangleSoup soup;
    // The top is 0.8 m wide, and a border of 0.5 m from each side needs 1.0 m.
    addBox(soup, {-0.4f, 0, -0.4f}, {0.4f, 3, 0.4f});
    return soup;
}

// A pitched roof steeper than the allowed slope, and nothing else.
TriangleSoup steepRoofOnly() {
    TriangleSoup soup;
    // Each side rises 4 m over 2 m, about 63 degrees against the default limit of 45. Both share
    // the ridge, vertices 2 and 3.
    soup.vertices = {{-2, 0, -3}, {-2, 0, 3}, {0, 4, 3}, {0, 4, -3}, {2, 0, 3}, {2, 0, -3}};
    soup.indices = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
    return soup;
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigationMeshNoSurface,
                         ::testing::Values(NoSurface{"Empty", {}}, NoSurface{"WallsOnly", wallsOnly()},
                                           NoSurface{"NarrowerThanTheAgent", narrowerThanTheAgent()},
                                           NoSurface{"SteepRoofOnly", steepRoofOnly()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationSceneSettings, EmptySceneLoadsWithoutAMeshAndSaysSo) {
    TestEngine engine({{0, R"({"name": "Bare", "objects": []})"},
                       {1, R"({"name": "Menu", "settings": {"navigation": false}, "objects": []})"}});
    ASSERT_FALSE(engine->loadSceneNow(0).has_value());
    EXPECT_FALSE(navigation(*engine).lastBuild().hasMesh);
    EXPECT_EQ(warningsContaining(engine->log(), "has no navigation mesh"), 1u);

    // Drops the first scene's warning, so the zero expected below speaks for the second scene
    // alone.
    engine->log().clear();
    ASSERT_FALSE(engine->loadSceneNow(1).has_value());
    EXPECT_EQ(navigation(*engine).mesh(), nullptr);
    EXPECT_EQ(warningsContaining(engine->log(), "navigation"), 0u)
        << "a scene that opts out is not warned about";
}

TEST(NavigationSceneSettings, SettingsComeFromTheSceneFile) {
    TestEngine engine(
        {{0, R"({"name": "Tuned", "settings": {"navigation": {"agentRadius": 0.3, "agentHeight": 1.8,
                          "agentMaxClimb": 0.25, "agentMaxSlope": 30, "cellSize": 0.15, "maxAgents": 32}},
                          "objects": []})"}});
    ASSERT_FALSE(engine->loadSceneNow(0).has_value());
    // Radius, height, slope, cell size and agent limit all differ from their defaults (0.5, 2, 45,
    // 0.2 and 256), so a value that was not read would show.
    const NavigationSettings& s = navigation(*engine).settings();
    EXPECT_FLOAT_EQ(s.agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(s.agentHeight, 1.8f);
    EXPECT_FLOAT_EQ(s.agentMaxClimb, 0.25f);
    EXPECT_FLOAT_EQ(s.agentMaxSlope, 30.0f);
    EXPECT_FLOAT_EQ(s.cellSize, 0.15f);
    EXPECT_EQ(s.maxAgents, 32);
}

// One JSON text and the single setting to look at afterwards. The pointer to member lets one test
// body check whichever float field a case names; warnings is the exact number of log lines
// expected.
struct SettingsCase {
    const char* name;
    const char* json;
    float NavigationSettings::*member;
    float expected;
    int warnings;
};

class NavigationSettingsParse : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(NavigationSettingsParse, AppliesGoodValuesAndKeepsDefaultsForBadOnes) {
    const SettingsCase c = GetParam();
    Log log;
    const NavigationSettings s = NavigationSettings::fromJson(Json::parse(c.json), log);
    EXPECT_FLOAT_EQ(s.*c.member, c.expected);
    EXPECT_EQ(static_cast<int>(log.lines().size()), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationSettingsParse,
    ::testing::Values(
        SettingsCase{"Absent", "null", &NavigationSettings::agentRadius, 0.5f, 0},
        SettingsCase{"Given", R"({"agentRadius": 0.35})", &NavigationSettings::agentRadius, 0.35f, 0},
        SettingsCase{"Negative", R"({"agentRadius": -1})", &NavigationSettings::agentRadius, 0.5f, 1},
        SettingsCase{"Text", R"({"cellSize": "fine"})", &NavigationSettings::cellSize, 0.2f, 1},
        SettingsCase{"ZeroCell", R"({"cellSize": 0})", &NavigationSettings::cellSize, 0.2f, 1},
        SettingsCase{"Vertical", R"({"agentMaxSlope": 90})", &NavigationSettings::agentMaxSlope, 45.0f, 1},
        SettingsCase{"UnknownKey", R"({"agentRadus": 0.3})", &NavigationSettings::agentRadius, 0.5f, 1},
        SettingsCase{"NotAnObject", R"([1, 2])", &NavigationSettings::agentHeight, 2.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// maxAgents is not a float, so it does not fit SettingsCase. Zero, a fraction and a number above
// the limit each fall back to 256 with one log line.
TEST(NavigationSettingsParse, MaxAgentsMustBeAWholeNumberInRange) {
    for (const char* bad : {R"({"maxAgents": 0})", R"({"maxAgents": 2.5})", R"({"maxAgents": 100000})"}) {
        Log log;
        EXPECT_EQ(NavigationSettings::fromJson(Json::parse(bad), log).maxAgents, 256) << bad;
        EXPECT_EQ(log.lines().size(), 1u) << bad;
    }
}

TEST(NavigationBuilder, RefusesAGridTooLargeForOneMesh) {
    // At the default 0.2 m cell, 1000 m needs 5000 cells a side. 1e15 m needs 5e15, beyond a
    // 32-bit integer, so the refusal must also hold where a cell count would overflow.
    for (const float size : {1000.0f, 1e15f}) {
        TriangleSoup soup;
        addBox(soup, {0, -0.2f, 0}, {size, 0, size});
        const NavMeshBuildResult result = NavMeshBuilder(NavigationSettings{}).build(soup);
        EXPECT_FALSE(result.ok()) << size;
        EXPECT_NE(result.problem.find("raise navigation.cellSize"), std::string::npos) << size;
    }
}

}  // namespace
}  // namespace fl::test
