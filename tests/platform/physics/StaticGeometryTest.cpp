/*
 * Checks the triangle soup that collectStaticGeometry gathers from a world's colliders. Each test
 * builds its own engine, loads a scene given as JSON text through collectFromDormantScene, and
 * inspects the vertices and indices that come back. The table of cases fixes how many triangles a
 * collider contributes, with zero for those that must be left out. The remaining tests check where
 * the vertices of a box, a sphere and a capsule lie once pose, scale and direction are applied.
 */
#include "platform/physics/StaticGeometry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/SceneLoader.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

struct StaticCase {
    const char* name;
    const char* object;  // one scene object, JSON
    // Zero means the object must contribute nothing, not that its count is unchecked.
    std::size_t triangles;
};

void PrintTo(const StaticCase& c, std::ostream* os) {
    *os << c.name;
}

// A scene that is parsed but not activated, as the navigation builder sees it at load time.
TriangleSoup collectFromDormantScene(test::TestEngine& engine, const std::string& objects) {
    // The text is spliced into the objects array, so it must be one or more JSON objects parted by
    // commas, without the brackets. The last argument only labels the source.
    SceneLoader(engine->world()).loadText(R"({ "objects": [ )" + objects + " ] }", "static-geometry-test");
    return collectStaticGeometry(engine->world());
}

class StaticGeometryCases : public ::testing::TestWithParam<StaticCase> {};

TEST_P(StaticGeometryCases, CountsOnlyEnabledSolidStaticColliders) {
    // A new engine for each case, so the soup holds this case's object and nothing left over from
    // another.
    test::TestEngine engine;
    const TriangleSoup soup = collectFromDormantScene(engine, GetParam().object);
    // Three indices make a triangle: a box has six faces of two triangles, so 12 triangles and 36
    // indices.
    EXPECT_EQ(soup.indices.size(), 3 * GetParam().triangles);
    // The indices are signed, so the lower bound is checked before the cast to an unsigned type,
    // which would turn -1 into a huge number and blur the failure message.
    for (const int i : soup.indices) {
        ASSERT_GE(i, 0);
        ASSERT_LT(static_cast<std::size_t>(i), soup.vertices.size());
    }
}

// Whether a body moves decides the static cases: a kinematic one keeps its collider's 12
// triangles, a dynamic one drops them, even when the body sits on the parent. Flat or negative
// sizes, an index of 3 into three vertices, and a capsule direction of 3 must each give an empty
// result rather than bad triangles.
INSTANTIATE_TEST_SUITE_P(
    Colliders, StaticGeometryCases,
    ::testing::Values(
        StaticCase{"Box", R"({ "name": "B", "components": [ { "type": "BoxCollider" } ] })", 12},
        StaticCase{"KinematicBody",
                   R"({ "name": "B", "components": [ { "type": "Rigidbody", "isKinematic": true },
                        { "type": "BoxCollider" } ] })",
                   12},
        StaticCase{"DynamicBody", R"({ "name": "B", "components": [ { "type": "Rigidbody" },
                                       { "type": "BoxCollider" } ] })",
                   0},
        StaticCase{"ChildOfDynamicBody",
                   R"({ "name": "B", "components": [ { "type": "Rigidbody" } ],
                        "children": [ { "name": "C", "components": [ { "type": "BoxCollider" } ] } ] })",
                   0},
        StaticCase{"Trigger",
                   R"({ "name": "B", "components": [ { "type": "BoxCollider", "isTrigger": true } ] })", 0},
        StaticCase{"DisabledCollider",
                   R"({ "name": "B", "components": [ { "type": "BoxCollider", "enabled": false } ] })", 0},
        StaticCase{"InactiveParent",
                   R"({ "name": "P", "active": false,
                        "children": [ { "name": "C", "components": [ { "type": "BoxCollider" } ] } ] })",
                   0},
        StaticCase{"ZeroSizeBox",
                   R"({ "name": "B", "components": [ { "type": "BoxCollider", "size": [1, 0, 1] } ] })", 0},
        StaticCase{"ZeroScale",
                   R"({ "name": "B", "scale": [1, 0, 1], "components": [ { "type": "BoxCollider" } ] })", 0},
        StaticCase{"NegativeRadius",
                   R"({ "name": "B", "components": [ { "type": "SphereCollider", "radius": -1 } ] })", 0},
        StaticCase{"Mesh",
                   R"({ "name": "M", "components": [ { "type": "MeshCollider",
                        "vertices": [[0,0,0], [1,0,0], [0,0,1], [1,0,1]], "triangles": [0, 2, 1, 1, 2, 3] } ] })",
                   2},
        StaticCase{"MeshIndexOutOfRange",
                   R"({ "name": "M", "components": [ { "type": "MeshCollider",
                        "vertices": [[0,0,0], [1,0,0], [0,0,1]], "triangles": [0, 2, 3] } ] })",
                   0},
        StaticCase{"CapsuleBadDirection",
                   R"({ "name": "C", "components": [ { "type": "CapsuleCollider", "direction": 3 } ] })", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StaticGeometry, BoxFollowsPoseScaleAndCentre) {
    test::TestEngine engine;
    const TriangleSoup soup = collectFromDormantScene(engine, R"({ "name": "B", "position": [10, 0, 0],
        "rotation": [0, 90, 0], "scale": [2, 1, 1],
        "components": [ { "type": "BoxCollider", "center": [0, 1, 0], "size": [1, 2, 4] } ] })");
    // The twelve triangles share the eight corners. The count is asserted first because the loop
    // below would pass on an empty list.
    ASSERT_EQ(soup.vertices.size(), 8u);
    // Turned a quarter about y: the local x side (1 × 2 scale) lies along z, the local z side (4) along x.
    for (const Vector3& v : soup.vertices) {
        EXPECT_NEAR(std::abs(v.x - 10.0f), 2.0f, 1e-4f);
        // The centre is lifted by 1 and the half height is 1, so the corners lie at y = 0 or y =
        // 2.
        EXPECT_TRUE(std::abs(v.y) < 1e-4f || std::abs(v.y - 2.0f) < 1e-4f) << v.y;
        EXPECT_NEAR(std::abs(v.z), 1.0f, 1e-4f);
    }
}

// A sphere stays round under uneven scale: radius 0.5 times the largest factor, 3, gives 1.5 in
// each direction, rather than an ellipsoid.
TEST(StaticGeometry, SphereTakesTheLargestScaleAxis) {
    test::TestEngine engine;
    const TriangleSoup soup = collectFromDormantScene(engine, R"({ "name": "S", "position": [0, 5, 0],
        "scale": [1, 3, 2], "components": [ { "type": "SphereCollider", "radius": 0.5 } ] })");
    ASSERT_FALSE(soup.vertices.empty());
    for (const Vector3& v : soup.vertices) {
        EXPECT_NEAR(Vector3::distance(v, {0, 5, 0}), 1.5f, 1e-4f);
    }
}

TEST(StaticGeometry, CapsuleSpansItsHeightAlongItsDirection) {
    test::TestEngine engine;
    const TriangleSoup soup = collectFromDormantScene(
        engine, R"({ "name": "C", "components": [ { "type": "CapsuleCollider", "radius": 0.5, "height": 3,
                     "direction": 0 } ] })");
    // Start values far outside any expected position. If no vertex came back they would stay as
    // they are and fail the two checks after the loop.
    float lo = 1e9f;
    float hi = -1e9f;
    for (const Vector3& v : soup.vertices) {
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
        // Distance from the x axis, which direction 0 selects; no vertex may stand out further
        // than the radius.
        EXPECT_LE(std::hypot(v.y, v.z), 0.5f + 1e-4f);
    }
    // Height 3 counts the caps, so the ends are at ±1.5; caps added on top of it would put them at
    // ±2.
    EXPECT_NEAR(lo, -1.5f, 1e-4f);
    EXPECT_NEAR(hi, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace fl
